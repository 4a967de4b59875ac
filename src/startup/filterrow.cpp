/*
 * Walks the user's peoplefilter rows in rising id order and compares each sender in code, so the
 * lowest id wins among duplicates.
 */
#include "startup/filterrow.h"
#include "platform/textfold.h"
#include "startup/User.h"
#include "store/recordset.h"

QVariant filter_row_id(const QString& sender) {
    Recordset rs(User::data_path, "select * from peoplefilter where peopleid = ? order by id",
                 {User::cur_user_id});
    for (; !rs.at_end(); rs.move_next()) {
        const QString stored = rs.text("sender");
        if (text::same(stored, sender)) return rs.field("id");
    }
    return {};
}
