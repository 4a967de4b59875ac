#pragma once
// The supported fax attachment list (system.sysfaxattlist): entries of a dot and three
// characters, each followed by ";". The server and other programs write the field too, so a
// change works on its stored bytes and keeps every entry it does not change byte for byte.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace attachlist {

// The entries of a stored list as the window shows them: blanks around an entry that ends in
// ";" are dropped, a last entry without ";" is shown as it stands; Null and the empty text
// have none.
QStringList read(const QVariant& stored);

// One entry of a stored list: its bytes without the blanks around it, and how it is shown.
struct Entry {
    QByteArray bytes;
    QString shown;
};
std::vector<Entry> entries(const QByteArray& stored);
// The list in its stored form: every entry followed by ";", nothing between or after.
QByteArray write(const std::vector<Entry>& entries);
// Why an extension (dot included) cannot be an entry, or empty when it can.
QString refusal(const QString& extension);

} // namespace attachlist
