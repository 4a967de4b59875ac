/*
 * Compares texts by the equality of their Unicode case-folded forms.
 */
#include "platform/textfold.h"

namespace text {

QString fold(const QString& s) {
    return s.toCaseFolded();
}

bool same(const QString& a, const QString& b) {
    return fold(a) == fold(b);
}

} // namespace text
