/*
 * Splits the stored list at each ";", joins entries again and vets new extensions, with UTF-8
 * bytes for comparing and storing and decoded text for showing.
 */
#include "settings/attachlist.h"
#include "store/convert.h"

namespace attachlist {

// From ".doc; .xls" come ".doc" and a last entry whose bytes are ".xls" but which is shown as "
// .xls".
std::vector<Entry> entries(const QByteArray& stored) {
    std::vector<Entry> found;
    QByteArray rest = stored;
    for (qsizetype at = rest.indexOf(';'); at >= 0; at = rest.indexOf(';')) {
        const QByteArray entry = rest.left(at).trimmed();
        // An empty place between two ";" is no entry.
        if (!entry.isEmpty()) found.push_back({entry, QString::fromUtf8(entry)});
        rest = rest.mid(at + 1);
    }
    // The last entry without ";" is shown as it stands and compared and stored trimmed.
    if (!rest.isEmpty()) found.push_back({rest.trimmed(), QString::fromUtf8(rest)});
    return found;
}

QStringList read(const QVariant& stored) {
    QStringList shown;
    for (const Entry& entry : entries(store::text_of(stored).toUtf8()))
        shown << entry.shown;
    return shown;
}

QByteArray write(const std::vector<Entry>& entries) {
    QByteArray list;
    // A tail of blanks gives an entry with empty bytes, which would otherwise be written as a
    // stray ";".
    for (const Entry& entry : entries)
        if (!entry.bytes.isEmpty()) list += entry.bytes + ';';
    return list;
}

QString refusal(const QString& extension) {
    // The length counts the dot; putting a dot in first place is left to the caller.
    if (extension.size() != 4) return QStringLiteral("A file extension must contain three characters.");
    for (QChar c : extension.mid(1))
        if (c == ';' || c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("A file extension may not contain blanks or ';'.");
    return {};
}

} // namespace attachlist
