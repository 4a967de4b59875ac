/*
 * Reads the mail-system table through a row set and maps a row's type to the boxes it enables. The
 * two functions share no state: the second works on a row already read and needs no database.
 */
#include "store/mailsystems.h"
#include "platform/textfold.h"
#include "store/recordset.h"

namespace store {

std::vector<MailSystem> mail_systems(Database& db) {
    std::vector<MailSystem> rows;
    Recordset rs(db.shared_from_this(), QStringLiteral("select * from emailservice order by rowid"));
    for (; !rs.at_end(); rs.move_next())
        rows.push_back({rs.field("id").toLongLong(), rs.text("description"), rs.field("type").toInt()});
    return rows;
}

std::optional<MailSystemBoxes> mail_system_boxes(const MailSystem& row) {
    switch (row.type) {
    case 1: {
        // Eudora-like systems fetch the mail themselves and need no mailbox name.
        const bool eudora = text::fold(row.description).startsWith(text::fold(QStringLiteral("EUDOR")));
        // A type 1 row that matches the prefix still gets an answer, four false boxes, which a
        // caller can tell from nullopt.
        return MailSystemBoxes{!eudora, false, false, false};
    }
    case 2: return MailSystemBoxes{true, true, true, false};
    case 3: return MailSystemBoxes{false, false, false, true};
    default: return std::nullopt;
    }
}

} // namespace store
