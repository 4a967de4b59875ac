/*
 * Runs a two-column query in one statement and copies each row as a pair of strings; the public
 * functions differ only in SQL and parameters.
 */
#include "store/namelists.h"
#include <sqlite3.h>

namespace store {

namespace {

// SQLite turns a numeric column into text, so rowid 12 arrives as "12". A Null column gives a null
// string.
QString text_at(sqlite3_stmt* stmt, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// The SQL must select the id first and the name second.
std::vector<NamedRow> read(Database& db, const QString& sql, const QVariantList& params,
                           const QString& what) {
    std::vector<NamedRow> out;
    StatementLease lease(db, sql);
    sqlite3_stmt* stmt = lease.get();
    // SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < params.size(); ++i)
        bind_value(stmt, i + 1, params[i]);
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) db.fail(rc, what);
        out.push_back({text_at(stmt, 0), text_at(stmt, 1)});
    }
    return out;
}

} // namespace

std::vector<NamedRow> book_entries(Database& db, const QString& owner) {
    return read(db, "SELECT rowid, listname FROM peoplelist WHERE peopleid = ? ORDER BY listname",
                {owner}, "peoplelist");
}

std::vector<NamedRow> user_names(Database& db) {
    return read(db, "SELECT id, description FROM people ORDER BY rowid", {}, "people");
}

} // namespace store
