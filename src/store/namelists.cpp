/*
 * Runs one two-column query per list and returns the rows as pairs of id and name. Both lists go
 * through the same reader. The address book is then sorted by name here, while the users keep the
 * order the query gave them.
 */
#include "store/namelists.h"
#include "platform/nameorder.h"
#include "store/statement.h"

namespace store {

namespace {

std::vector<NamedRow> read(Database& db, const QString& sql, const QVariantList& params,
                           const QString& what) {
    std::vector<NamedRow> out;
    StatementLease lease(db, sql);
    detail::Statement* stmt = lease.get();
    for (int i = 0; i < params.size(); ++i)
        stmt->bind(i + 1, params[i]);
    for (;;) {
        const auto step = stmt->step();
        if (step == detail::Statement::Step::Done) break;
        // A failed step throws, so the caller gets the whole list or nothing.
        if (step == detail::Statement::Step::Failed) throw stmt->failure(what);
        out.push_back({stmt->text(0), stmt->text(1)});
    }
    return out;
}

} // namespace

std::vector<NamedRow> book_entries(Database& db, const QString& owner) {
    auto entries =
        read(db, "SELECT rowid, listname FROM peoplelist WHERE peopleid = ? ORDER BY rowid",
             {owner}, "peoplelist");
    text::sort_by_name(entries, [](const NamedRow& row) { return row.name; });
    return entries;
}

std::vector<NamedRow> user_names(Database& db) {
    return read(db, "SELECT id, description FROM people ORDER BY rowid", {}, "people");
}

} // namespace store
