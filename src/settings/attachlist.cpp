/*
 * Converts the attachment list between its stored text and a QStringList, and judges whether an
 * extension can be an entry.
 */
#include "settings/attachlist.h"
#include "store/convert.h"

namespace attachlist {

QStringList read(const QVariant& stored) {
    QStringList entries;
    QString rest = store::text_of(stored);
    for (qsizetype at = rest.indexOf(';'); at >= 0; at = rest.indexOf(';')) {
        const QString entry = rest.left(at).trimmed();
        // An empty place between two ";" is no entry.
        if (!entry.isEmpty()) entries << entry;
        // The ";" is dropped as well, so the search moves on: ".tif;;.bmp" gives ".tif", skips the
        // empty place and leaves ".bmp" for the end.
        rest = rest.mid(at + 1);
    }
    if (!rest.isEmpty()) entries << rest;
    return entries;
}

QString write(const QStringList& entries) {
    QString list;
    for (const QString& entry : entries)
        list += entry + ';';
    return list;
}

QString refusal(const QString& extension) {
    // The dot counts: ".tif" has 4 characters and passes, ".jpeg" has 5 and is refused.
    if (extension.size() != 4) return QStringLiteral("A file extension must contain three characters.");
    for (QChar c : extension.mid(1))
        if (c == ';' || c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("A file extension may not contain blanks or ';'.");
    return {};
}

} // namespace attachlist
