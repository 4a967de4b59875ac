#pragma once
// Text compared without regard to case. SQLite's NOCASE folds A-Z alone; every comparison the
// program decides itself goes through here, with Unicode case folding, so that "émile" and
// "ÉMILE" are one name. NOCASE stays as the columns' collation, which the server's indexes use.
#include <QString>

namespace text {

// The case-folded form of a text, for keys and lookups.
QString fold(const QString& s);
// True when a and b are the same text without regard to case.
bool same(const QString& a, const QString& b);

} // namespace text
