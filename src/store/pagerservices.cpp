/*
 * Copies the pagerservice rows into a vector from one leased statement, handing a step result
 * other than a row or the end to db.fail.
 */
#include "store/pagerservices.h"
#include "store/query.h"
#include <sqlite3.h>

namespace store {

std::vector<PagerService> pager_services(Database& db) {
    std::vector<PagerService> out;
    StatementLease lease(db, "SELECT ID, description FROM pagerservice ORDER BY rowid");
    sqlite3_stmt* stmt = lease.get();
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) db.fail(rc, "pagerservice");
        PagerService s;
        s.id = sqlite3_column_int(stmt, 0);
        // A Null description is an invalid value here and becomes an empty string.
        s.description = detail::raw_column(stmt, 1).toString();
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace store
