#include "wizard/schedulepage.h"
#include "startup/User.h"
#include "store/datasource.h"
#include "store/recordset.h"

namespace {

const QString schedule_query =
    QStringLiteral("select * from SchInterval where peopleid = ? and schID = 0");

} // namespace

bool schedule_row_exists() {
    Recordset rs(User::data_path, schedule_query, {User::cur_user_id});
    return rs.has_current_row();
}

SchedulePage::SchedulePage(const QString& name) : WizardPage(name) {
    datschedule = new DataSource(this);
    datschedule->setObjectName("datschedule");
}

void SchedulePage::open_schedule() {
    datschedule->DatabaseName = User::data_path;
    datschedule->RecordSource = schedule_query;
    datschedule->Parameters = {User::cur_user_id};
    datschedule->refresh();
}

void SchedulePage::store_bound(const QString& label) {
    // A store that fails drops the edits and shows the row as stored.
    store_step(label, "schedule", [&] {
        if (datschedule->has_row()) datschedule->update_record();
    });
}

void SchedulePage::Form_Unload() {
    // Told here, while the page can still speak; the row set's own store at its end then has
    // nothing left to write.
    store_bound(objectName().toLower() + "_form_unload ");
}
