#pragma once
// The names the long pick lists show, each with the record id it stands for, read straight
// from the data file: lists of thousands fill in one go.
#include "store/database.h"
#include <QString>
#include <vector>

namespace store {

struct NamedRow {
    QString id; // the entry's row id, or the user's people.id as stored
    QString name;
};

// The entries of a user's address book (owner: people.id as text), in the order of names
// (text::name_order), entries of one name in stored order.
std::vector<NamedRow> book_entries(Database& db, const QString& owner);
// Every user's id and description, in stored order.
std::vector<NamedRow> user_names(Database& db);

} // namespace store
