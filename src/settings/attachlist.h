#pragma once
// The supported fax attachment list (system.sysfaxattlist): entries of a dot and three
// characters, each followed by ";".
#include <QString>
#include <QStringList>
#include <QVariant>

namespace attachlist {

// The entries of a stored list: blanks around an entry that ends in ";" are dropped, a last
// entry without ";" is taken as it stands; Null and the empty text have none.
QStringList read(const QVariant& stored);
// The list in its stored form: every entry followed by ";", nothing between or after.
QString write(const QStringList& entries);
// Why an extension (dot included) cannot be an entry, or empty when it can.
QString refusal(const QString& extension);

} // namespace attachlist
