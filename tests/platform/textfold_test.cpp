/*
 * Checks that text comparison ignores case for letters beyond ASCII as well, while accents, the
 * number of letters and trailing spaces still count.
 */
#include "platform/textfold.h"
#include <gtest/gtest.h>

TEST(TextFold, LettersBeyondAsciiCompareWithoutRegardToCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"émile zola", "Émile Zola", true},
        {"ärger", "ÄRGER", true},
        {"JANE@X.COM", "jane@x.com", true},
        {"straße", "STRASSE", false}, // simple folding: ß stays one letter
        {"ärger", "arger", false},
        {"", "", true},
        {"a", "a ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::same(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same)
            << c.a << " / " << c.b;
    // Folded strings have to match on their own too, since the table goes only through same().
    EXPECT_EQ(text::fold(QStringLiteral("ÉMILE")), text::fold(QStringLiteral("émile")));
}
