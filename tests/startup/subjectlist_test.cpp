#include "startup/subjectlist.h"
#include <gtest/gtest.h>

namespace {

std::string shown(const QStringList& entries) {
    QStringList quoted;
    for (const QString& e : entries)
        quoted << "[" + e + "]";
    return quoted.join(' ').toStdString();
}

TEST(SubjectListTest, ReadingCutsFromTheLeftAndKeepsTheLastPartAsItIs) {
    struct Case {
        QVariant stored;
        QStringList entries;
    };
    const Case cases[] = {
        {QVariant(), {}},
        {QString(""), {}},
        {QString("URGENT"), {"URGENT"}},
        {QString("urgent"), {"URGENT"}},
        // Without a ";" the text is one entry, blanks and all.
        {QString(" voice mail "), {" VOICE MAIL "}},
        {QString("URGENT;VOICE MAIL"), {"URGENT", "VOICE MAIL"}},
        // Written elsewhere: parts before a ";" are trimmed, the last part is not.
        {QString("urgent; voice mail"), {"URGENT", " VOICE MAIL"}},
        {QString(" urgent ;mail "), {"URGENT", "MAIL "}},
        {QString("A;;B"), {"A", "", "B"}},
        {QString("A;B;"), {"A", "B"}},
        {QString(";A"), {"", "A"}},
        {QString(";"), {""}},
        {QString("ABC;B"), {"ABC", "B"}},
        // A tab is no blank.
        {QString("\tA;B"), {"\tA", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(shown(subjectlist::read(c.stored)), shown(c.entries));
    }
}

TEST(SubjectListTest, WritingJoinsUpperCaseEntriesAndAppendingKeepsWhatIsStored) {
    EXPECT_EQ(subjectlist::write({"urgent", "Voice Mail"}), "URGENT;VOICE MAIL");
    EXPECT_EQ(subjectlist::write({}), "");

    struct Case {
        QVariant stored;
        QString subject;
        QString result;
    };
    const Case cases[] = {
        {QVariant(), "INVOICE", "INVOICE"},
        {QString(""), "invoice", "INVOICE"},
        {QString("INVOICE"), "BUDGET Q3", "INVOICE;BUDGET Q3"},
        {QString("urgent; voice mail"), "MAIL", "urgent; voice mail;MAIL"},
        // A subject holding ";" is stored as typed and reads back as two.
        {QString("URGENT"), "A;B", "URGENT;A;B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.toStdString());
        EXPECT_EQ(subjectlist::append(c.stored, c.subject), c.result);
    }
    EXPECT_EQ(subjectlist::read(subjectlist::append(QString("INVOICE"), "BUDGET Q3")),
              QStringList({"INVOICE", "BUDGET Q3"}));
}

TEST(SubjectListTest, CuttingTakesOutOneWholeEntryWithOneSeparator) {
    struct Case {
        QString stored;
        QString entry;
        std::optional<QString> rest;
    };
    const Case cases[] = {
        {"ABC;B", "B", QString("ABC")},
        {"ABC;B", "ABC", QString("B")},
        {"URGENT;VOICE MAIL;MAIL", "MAIL", QString("URGENT;VOICE MAIL")},
        {"URGENT;VOICE MAIL;MAIL", "VOICE MAIL", QString("URGENT;MAIL")},
        {"B;AB;B", "B", QString("AB;B")},
        {"urgent;mail", "MAIL", QString("urgent")},
        {"A;;B", "", QString("A;B")},
        {"A;B;", "B", QString("A;")},
        {"ONLY", "ONLY", QString("")},
        // A part of an entry is no entry.
        {"ABC;BC", "B", std::nullopt},
        // The search is for the entry as the list shows it; blanks around ";" hide it.
        {"urgent ;mail", "URGENT", std::nullopt},
        {"urgent; voice mail", " VOICE MAIL", QString("urgent")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored + " - " + c.entry).toStdString());
        EXPECT_EQ(subjectlist::cut(c.stored, c.entry), c.rest);
    }
}

} // namespace
