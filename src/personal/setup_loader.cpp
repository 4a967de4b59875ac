// The main window's loader: fills the window with the logged-in user's data once it is up.
#include "personal/quiet.h"
#include "personal/setup.h"
#include "platform/forms.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/frmpassword.h"
#include "store/convert.h"
#include "store/datasource.h"
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <utility>

namespace {

// The grid keeps this many blank rows below the call subjects.
constexpr int BlankGridRows = 20;

bool wizard_showing() {
    return forms::is_loaded("wizard") && forms::get("wizard")->isVisible();
}

} // namespace

void setup::reload_filters() {
    keep_switch_ = true;
    tmrmain->start();
}

// Runs once per start of tmrmain. It may run inside another window's modal loop (the login's
// wizard offer is still open when the timer first fires): the hourglass shows on the main
// window alone, and a tick that comes while it yields starts no second run.
void setup::tmrmain_Timer() {
    if (loader_running_) return;
    loader_running_ = true;
    const QPointer<setup> alive = this;
    try {
        load_window();
    } catch (...) {
        if (alive) loader_running_ = false;
        throw;
    }
    if (alive) loader_running_ = false;
}

void setup::load_window() {
    const QPointer<setup> alive = this;
    // Failing steps are skipped without a word.
    Trap trap = Trap::silent();

    trap([&] { setCursor(Qt::WaitCursor); });
    trap([&] { Label19->setText(User::sys_phone); });
    const bool filters_read = trap([&] {
        subjectdata->DatabaseName = User::data_path;
        subjectdata->RecordSource = "select * from peoplefilter where peopleid = ? order by sender";
        subjectdata->Parameters = {User::cur_user_id};
        subjectdata->refresh();
    });
    // Each run fills the fixed lists and the grid afresh. The pager types stand in the order of
    // their codes 0, 1 and 2, which the address book's entries store.
    trap([&] {
        const int shown = combopagertype->currentIndex();
        combopagertype->clear();
        combopagertype->addItems({"NONE", "Numeric", "Alphanumeric"});
        combopagertype->setCurrentIndex(shown);
    });
    trap([&] {
        // The address-book entry shown keeps its length: refilling the list is no change of it.
        const QString shown = combomaxlength->currentText();
        const QSignalBlocker quiet(combomaxlength);
        combomaxlength->clear();
        combomaxlength->addItems({"80", "140", "160", "240", "480", "1000", "2000"});
        combomaxlength->setEditText(shown);
    });
    trap([&] {
        const auto quiet = hold(quiet_grid_);
        Grid1->clearContents();
        Grid1->setRowCount(BlankGridRows);
        Grid1->setColumnWidth(0, ui::twips_to_px(2940));
        Grid1->setColumnWidth(1, ui::twips_to_px(500));
    });
    fill_call_subject_grid();
    if (!alive) return;
    trap([&] {
        grid_set_current(0, 0);
        grid_select(0, 0, 1);
    });
    trap([&] {
        datuser->DatabaseName = User::data_path;
        datuser->RecordSource = "select * from people where id = ?";
        datuser->Parameters = {User::cur_user_id};
        datuser->refresh();
    });
    // A row that cannot be read shows the switch ON; Null shows it OFF.
    bool on = schedule_on_;
    const bool keep = std::exchange(keep_switch_, false);
    if (!keep) {
        on = true;
        trap([&] {
            const QVariant polling = datuser->recordset().field("polling");
            on = polling.isValid() && polling.toBool();
        });
    }
    trap([&] { set_schedule_on(on); });
    trap([&] { tmrmain->stop(); });
    trap([&] { unsetCursor(); });

    // Emptied here too, so that every run shows each sender once.
    trap([&] {
        const auto quiet = hold(quiet_lists_);
        originatorlist->clear();
        subjectlist->clear();
    });
    if (filters_read) {
        trap([&] {
            Recordset& rs = subjectdata->recordset();
            while (!rs.at_end()) {
                auto* item = new QListWidgetItem(rs.text("sender").toUpper());
                item->setData(RecordId, rs.field("id"));
                originatorlist->addItem(item);
                rs.move_next();
            }
        });
    }
    if (originatorlist->count() > 0) trap([&] { originatorlist->setCurrentRow(0); });
    if (!alive) return;

    // The wizard asks for what it needs itself.
    bool wizard = false;
    trap([&] { wizard = wizard_showing(); });
    if (wizard) return;

    // A mail system that cannot be read counts as internet mail with no password.
    bool pop3 = true;
    bool missing = true;
    trap([&] {
        const QVariant service = datuser->recordset().field("emailserviceID");
        pop3 = service.isValid() && service.toInt() == 3;
        missing = datuser->recordset().is_null(pop3 ? "pop3password" : "emailpwd");
    });
    User::mail_system_name = pop3 ? "POP3" : "MAPI";
    // Only a password never set is asked for: an empty one is the user's choice.
    if (!missing) return;
    trap([&] {
        ui::msg_box("Please take a moment to enter your email password.  Notavo! will not be "
                    "able to access your email without this information.");
    });
    trap([&] {
        User::email_pwd_only = true;
        ui::show_modal(&forms::form<frmpassword>());
    });
}

// One grid row per call subject, written from the top; window events run after each row.
void setup::fill_call_subject_grid() {
    Trap trap = Trap::silent();
    const QPointer<setup> alive = this;
    if (!trap([&] {
            datsubjlist->DatabaseName = User::data_path;
            datsubjlist->RecordSource =
                "select * from peoplesubject where peopleid = ? order by listnumber";
            datsubjlist->Parameters = {User::cur_user_id};
            datsubjlist->refresh();
        }))
        return;
    for (int i = 0;; ++i) {
        bool more = false;
        if (!trap([&] { more = !datsubjlist->recordset().at_end(); }) || !more) return;
        trap([&] {
            const Recordset& rs = datsubjlist->recordset();
            const auto quiet = hold(quiet_grid_);
            Grid1->setRowCount(Grid1->rowCount() + 1);
            auto* subject = new QTableWidgetItem(rs.text("subject"));
            subject->setData(RecordId, rs.row_id());
            Grid1->setItem(i, 0, subject);
            Grid1->setItem(i, 1, new QTableWidgetItem(rs.text("listnumber")));
        });
        // A walk stops at its first failing move.
        if (!trap([&] { datsubjlist->recordset().move_next(); })) return;
        trap([&] { ui::do_events(); });
        if (!alive) return;
    }
}
