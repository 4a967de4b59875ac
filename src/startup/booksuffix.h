#pragma once
// How lists that mix the installation's users with the user's own address-book entries (the
// number picker, the VavOridiza recipients) tell an entry from a user: an entry shows as its
// name followed by " (address book)"; rows written from such a choice store the name alone.
#include <QString>

namespace booksuffix {

// The entry's name as the lists show it.
QString add(const QString& name);
// Whether a list text is an address-book entry (it ends with "(address book)").
bool is_entry(const QString& text);
// The entry's name: the text without "(address book)" and the blank before it, when there is
// one. A text that is no entry is given back as it is.
QString name_of(const QString& text);

} // namespace booksuffix
