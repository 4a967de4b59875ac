#pragma once
// The one order of every sorted list of names (users, address-book entries, pick lists, local
// e-mail names, subjects): the user's language's, by QCollator for the default locale, letter
// case aside, so that "Émile" stands with the E's. Neither SQLite's NOCASE nor Qt's own list
// sorting does that: both order by code point, which puts "Émile" after "Zoe".
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace text {

// Negative, 0 or positive as a sorts before, with or after b.
int compare_names(const QString& a, const QString& b);
// The positions of the names in their sorted order; equal names keep the order given.
std::vector<qsizetype> name_order(const QStringList& names);

// Sorts rows by the name each one gives; equal names keep their order.
template <typename Row, typename Name> void sort_by_name(std::vector<Row>& rows, Name name_of) {
    QStringList names;
    names.reserve(qsizetype(rows.size()));
    for (const Row& row : rows)
        names << name_of(row);
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (qsizetype at : name_order(names))
        sorted.push_back(std::move(rows[std::size_t(at)]));
    rows = std::move(sorted);
}

// A list widget kept in this order has Qt's sorting off; an item goes in at its place here,
// after the items of the same name.
void insert_by_name(QListWidget* list, QListWidgetItem* item);

} // namespace text
