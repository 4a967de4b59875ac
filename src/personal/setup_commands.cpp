// The commands of the main window's toolbar and menus, and the schedule switch.
#include "personal/setup.h"
#include "platform/help.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/frmpassword.h"
#include "startup/helpdialog.h"
#include "store/recordset.h"
#include <QAction>
#include <optional>

namespace {

const QString help_file = QStringLiteral("user.hlp");

// Sets onhold on each of the user's rows of a query; a row that fails is logged and the
// others are still stored.
const QString switch_label = QStringLiteral("setup_toolbar1_buttonclick ");

// One run of the schedule switch: rows stored, rows not stored, and whether the data file
// stayed locked (the run ends there rather than wait the lock out again for every row left).
struct SwitchRun {
    int stored = 0;
    int failed = 0;
    bool locked = false;

    void failure(const std::exception& e, bool counts = true) {
        const ErrorInfo info = error_info(e);
        log_error(switch_label, info.number, info.text);
        if (info.number == err::Locked) locked = true;
        if (counts) ++failed;
    }
};

// Each row is stored by itself, so that the rows already stored keep their new flag whatever
// happens to the rest. A missing required row is logged but is no schedule left unswitched.
void set_onhold(SwitchRun& run, const QString& query, bool onhold, bool row_required = false) {
    if (run.locked) return;
    std::unique_ptr<Recordset> rs;
    try {
        rs = std::make_unique<Recordset>(User::data_path, query, QVariantList{User::cur_user_id});
        if (row_required && rs->at_end()) {
            run.failure(AppError(err::NoCurrentRecord, "No current record."), false);
            return;
        }
        while (!rs->at_end()) {
            try {
                rs->edit();
                rs->set("onhold", onhold);
                rs->update_or_cancel();
                ++run.stored;
            } catch (const std::exception& e) {
                run.failure(e);
                if (run.locked) return;
            }
            rs->move_next();
        }
    } catch (const std::exception& e) {
        // The walk stops at its first failing open or move.
        run.failure(e);
    }
}

} // namespace

QWidget* setup::form_at(const QString& name, std::optional<double> down, double right) {
    return forms::form_at(name, this, down, right);
}

void setup::connect_commands() {
    connect(Toolbar1, &Toolbar::ButtonClick, this, &setup::Toolbar1_ButtonClick);
    connect(menufileschedule, &QAction::triggered, this, &setup::menufileschedule_Click);
    connect(commsendunimsg, &QAction::triggered, this, &setup::commsendunimsg_Click);
    connect(viewadmin, &QAction::triggered, this, &setup::viewadmin_Click);
    connect(viewemail, &QAction::triggered, this, &setup::viewemail_Click);
    connect(viewpasswords, &QAction::triggered, this, &setup::viewpasswords_Click);
    connect(viewvoicemail, &QAction::triggered, this, &setup::viewvoicemail_Click);
    connect(viewwizard, &QAction::triggered, this, &setup::viewwizard_Click);
    connect(menuhelpcontents, &QAction::triggered, this, &setup::menuhelpcontents_Click);
    connect(menuhelpsearch, &QAction::triggered, this, &setup::menuhelpsearch_Click);
    connect(menuhelptech, &QAction::triggered, this, &setup::menuhelptech_Click);
    connect(menuhelpabout, &QAction::triggered, this, &setup::menuhelpabout_Click);
}

void setup::Toolbar1_ButtonClick(int position) {
    Trap trap("setup_toolbar1_buttonclick ");
    switch (position) {
    case 1:
        switch_schedules(!schedule_on());
        break;
    case 3:
        trap([&] { ui::show_modal(form_at("unimsg", 400, 300)); });
        break;
    case 5:
        trap([&] { ui::show_modal(&forms::form<frmpassword>()); });
        break;
    case 7:
        trap([&] { ui::show_in_front(form_at("wizard")); });
        break;
    case 9:
        trap([&] { ui::show_modal(form_at("frmvoicemail", 500, 300)); });
        break;
    case 11:
        trap([&] { ui::show_modal(form_at("admin", 100, 300)); });
        break;
    case 13:
        trap([&] { help::show_file(this, help_file); });
        break;
    case 15:
        trap([&] { ui::show_modal(form_at("frmemailsch", 100, 300)); });
        break;
    default: // separators
        break;
    }
}

// The toolbar's switch writes the flags at once; the display changes first.
void setup::switch_schedules(bool on) {
    Trap trap(switch_label);
    const bool was_on = schedule_on();
    trap([&] { set_schedule_on(on); });
    SwitchRun run;
    {
        ui::WaitCursor wait;
        if (!on) {
            set_onhold(run, "select * from SchInterval where peopleid = ? order by id", true);
            // The download schedule stays off hold.
            set_onhold(run, "select * from SchInterval where peopleid = ? and schID = -1", false,
                       true);
            set_onhold(run, "select * from SchOnce where peopleid = ? order by id", true);
        } else {
            set_onhold(run, "select * from SchInterval where peopleid = ? order by id", false);
            set_onhold(run, "select * from SchOnce where peopleid = ? order by id", false);
        }
    }
    if (run.failed == 0) return;
    trap([&] {
        ui::msg_box(QStringLiteral("Some of your schedules could not be switched %1.  Please try "
                                   "again.")
                        .arg(on ? "ON" : "OFF"),
                    QMessageBox::Ok, QMessageBox::Warning);
    });
    // With no row switched, the display goes back to what the rows still hold.
    if (run.stored == 0) trap([&] { set_schedule_on(was_on); });
}

// The menu's switch changes the display only; closing the window stores it.
void setup::menufileschedule_Click() {
    Trap trap("setup_menufileschedule_click ");
    trap([&] { set_schedule_on(!schedule_on()); });
}

void setup::commsendunimsg_Click() {
    ui::show_modal(form_at("unimsg", 400, 300));
}
void setup::viewadmin_Click() {
    ui::show_modal(form_at("admin", 100, 300));
}
void setup::viewemail_Click() {
    ui::show_modal(form_at("frmemailsch", 100, 300));
}
void setup::viewpasswords_Click() {
    ui::show_modal(&forms::form<frmpassword>());
}
void setup::viewvoicemail_Click() {
    ui::show_modal(form_at("frmvoicemail", 500, 300));
}
void setup::viewwizard_Click() {
    ui::show_in_front(form_at("wizard"));
}

void setup::menuhelpcontents_Click() {
    Trap trap("setup_menuhelpcontents_click ");
    trap([&] { help::show_contents(this, help_file); });
}

void setup::menuhelpsearch_Click() {
    help::show_search(this, "User.hlp");
}

void setup::menuhelptech_Click() {
    Trap trap("setup_menuhelptech_click ");
    trap([&] { ui::show_modal(form_at("techsupportbox", 500, 300)); });
}

void setup::menuhelpabout_Click() {
    Trap trap("setup_menuhelpabout_click ");
    trap([&] { ui::show_modal(&forms::form<helpdialog>()); });
}
