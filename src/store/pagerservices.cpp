/*
 * Reads the paging services with one leased statement, stepping until the rows end. A failed step
 * throws, so no partial list is returned.
 */
#include "store/pagerservices.h"
#include "store/query.h"
#include "store/statement.h"

namespace store {

std::vector<PagerService> pager_services(Database& db) {
    std::vector<PagerService> out;
    StatementLease lease(db, "SELECT ID, description FROM pagerservice ORDER BY rowid");
    detail::Statement* stmt = lease.get();
    for (;;) {
        const auto step = stmt->step();
        if (step == detail::Statement::Step::Done) break;
        if (step == detail::Statement::Step::Failed) throw stmt->failure("pagerservice");
        PagerService s;
        s.id = int(stmt->int64(0));
        // An invalid value, as raw gives for a Null, becomes an empty text.
        s.description = stmt->raw(1).toString();
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace store
