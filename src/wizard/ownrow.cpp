/*
 * Binds the current user's id to a query on people and has the source run it.
 */
#include "wizard/ownrow.h"
#include "startup/User.h"
#include "store/datasource.h"

void open_own_row(DataSource* source) {
    source->DatabaseName = User::data_path;
    source->RecordSource = "select * from people where id = ?";
    source->Parameters = {User::cur_user_id};
    source->refresh();
}
