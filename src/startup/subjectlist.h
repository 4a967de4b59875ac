#pragma once
// The subject list of a peoplefilter row: upper-case subjects joined by a single ";", as the
// server reads them. Every reader and writer of peoplefilter.subjects goes through these.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace subjectlist {

// The entries of a stored list (Null or empty: none). The text is upper-cased and cut at each
// ";" from the left: each part before a ";" loses its blanks at both ends, the part after the
// last ";" is kept as it stands and only when it is not empty. So "A;B;" gives A and B, and
// "A;;B" gives A, an empty entry and B.
QStringList read(const QVariant& stored);
QStringList read(const QString& stored);

// The stored text of a list of entries: each upper-cased, joined by ";". An entry holding a
// ";" is written as it stands and reads back as two.
QString write(const QStringList& entries);

// The stored list with one more subject at its end (the subject alone when the list is empty
// or Null). The stored part is kept as it is.
QString append(const QVariant& stored, const QString& subject);

// The stored list without the first whole entry equal to the given one (case ignored): the
// entry goes with the ";" after it, or, at the end of the text, with the ";" before it.
// Nothing when no whole entry matches.
std::optional<QString> cut(const QString& stored, const QString& entry);

} // namespace subjectlist
