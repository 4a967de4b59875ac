/*
 * Converts between the stored text of subjects and a list of entries. read and write handle the
 * whole list, while append and cut edit the stored text directly and leave its other entries as
 * they were.
 */
#include "startup/subjectlist.h"
#include "platform/textfold.h"
#include "store/convert.h"

namespace subjectlist {

namespace {

constexpr QChar separator = u';';

// Blanks only: a tab inside a stored list is part of its entry.
QString trim_blanks(QStringView s) {
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == u' ')
        ++from;
    while (to > from && s[to - 1] == u' ')
        --to;
    return s.mid(from, to - from).toString();
}

} // namespace

QStringList read(const QString& stored) {
    QStringList entries;
    if (stored.isEmpty()) return entries;
    const QString text = stored.toUpper();
    // rest only points into text, so the upper-cased copy must stay alive for the whole loop. "a ;
    // b" gives "A" and then " B", the last part keeping its blank.
    QStringView rest(text);
    for (qsizetype at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
        entries << trim_blanks(rest.left(at));
        rest = rest.mid(at + 1);
    }
    if (!rest.isEmpty()) entries << rest.toString();
    return entries;
}

QStringList read(const QVariant& stored) {
    return stored.isValid() ? read(store::text_of(stored)) : QStringList{};
}

QString write(const QStringList& entries) {
    QStringList upper;
    upper.reserve(entries.size());
    for (const QString& e : entries)
        upper << e.toUpper();
    return upper.join(separator);
}

QString append(const QVariant& stored, const QString& subject) {
    const QString text = stored.isValid() ? store::text_of(stored) : QString();
    if (text.isEmpty()) return write({subject});
    return text + separator + write({subject});
}

std::optional<QString> cut(const QString& stored, const QString& entry) {
    const qsizetype n = entry.size();
    for (qsizetype at = 0; at + n <= stored.size(); ++at) {
        // A match must begin and end at a separator or at an end of the text, so cutting "B" from
        // "AB;B" passes over the B at 1 and takes the one at 3.
        const bool starts = at == 0 || stored[at - 1] == separator;
        const qsizetype end = at + n;
        const bool ends = end == stored.size() || stored[end] == separator;
        if (!starts || !ends) continue;
        if (!text::same(stored.mid(at, n), entry)) continue;
        if (end < stored.size()) return QString(stored).remove(at, n + 1);
        // For "AB;B" this removes two characters from 2 on and leaves "AB".
        if (at > 0) return QString(stored).remove(at - 1, n + 1);
        // The only entry was cut: an empty list, which differs from nullopt for no match.
        return QString();
    }
    return std::nullopt;
}

} // namespace subjectlist
