#include "wizard/wizard3.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/newuser.h"
#include "store/recordset.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace {

// Sets the hourglass on the windows while it lives and always puts the pointer back.
class Hourglass {
  public:
    explicit Hourglass(std::initializer_list<QWidget*> windows) {
        for (QWidget* w : windows)
            if (w) {
                // The pointers are guarded, so a window destroyed during the wait is skipped by
                // the destructor. A null window is left out from the start.
                w->setCursor(Qt::WaitCursor);
                windows_.push_back(w);
            }
    }
    ~Hourglass() {
        for (const QPointer<QWidget>& w : windows_)
            if (w) w->unsetCursor();
    }

  private:
    std::vector<QPointer<QWidget>> windows_;
};

} // namespace

QStringList originator_entries() {
    QStringList entries;
    QSet<QString> seen;
    auto add = [&](const QString& entry, bool always) {
        if (!always && seen.contains(entry)) return;
        seen.insert(entry);
        entries.append(entry);
    };
    Trap trap("wizard3_listtimer_timer ");
    // Each walk reads only the column it lists: the tables' other columns are many and long.
    trap([&] {
        Recordset rs(User::data_path,
                     "select sender from peoplefilter where peopleid = ? order by id",
                     {User::cur_user_id});
        for (; !rs.at_end(); rs.move_next())
            add(rs.text("sender").toUpper(), true);
    });
    trap([&] {
        Recordset rs(User::data_path, "select pop3address from people");
        for (; !rs.at_end(); rs.move_next()) {
            const QString address = rs.text("pop3address");
            if (!address.isEmpty()) add(address.toUpper(), false);
        }
    });
    trap([&] {
        Recordset rs(User::data_path,
                     "select emailaddress from peoplelist where peopleid = ? order by listnumber",
                     {User::cur_user_id});
        for (; !rs.at_end(); rs.move_next()) {
            const QString address = rs.text("emailaddress");
            if (!address.isEmpty()) add(address.toUpper(), false);
        }
    });
    trap([&] {
        Recordset rs(User::data_path, "select description from emailusers");
        for (; !rs.at_end(); rs.move_next())
            add(rs.text("description").toUpper(), false);
    });
    add(store::any_originator, false);
    return entries;
}

wizard3::wizard3() : WizardPage(form_name()) {
    text("Label1",
         "The next step is to set up your email filtering criteria.  Since you may not consider "
         "every email you receive to be important, Notavo!  allows you to filter your emails "
         "based on the originator and / or the subject of the email.",
         120, 120, 4815, 1200, 9.75);
    text("Label2",
         "The first step in this process is to identify an email originator (ie a person from "
         "whom you receive email) whom you consider to be important.  You may select a name from "
         "the drop-down list, or you may enter the person's email address in the area provided.",
         120, 1440, 4815, 1560, 9.75);
    QLabel* caption =
        text("Label3", "Originator Name or Email Address", 240, 3240, 4575, 285, 8.25, true);
    emaillist = named(new QComboBox(Frame1), "emaillist");
    ui::plain_combo(emaillist);
    ui::place_twips(emaillist, 240, 3540, 4575, 315);
    caption->setBuddy(emaillist);
    listtimer = named(new QTimer(this), "listtimer");
    listtimer->setSingleShot(true);
    // One millisecond is enough to put the slow reading off until the event loop runs, so the
    // constructor returns at once.
    listtimer->setInterval(1);
    connect(listtimer, &QTimer::timeout, this, &wizard3::listtimer_Timer);
    listtimer->start();
}

void wizard3::listtimer_Timer() {
    listtimer->stop();
    // The main window may not be loaded; Hourglass accepts the null.
    QWidget* main = forms::is_loaded("setup") ? forms::get("setup") : nullptr;
    const Hourglass busy{this, main};
    emaillist->clear();
    emaillist->addItems(originator_entries());
    // A combo box that was empty selects its first entry when filled. The selection and the text
    // are cleared so that next_checks() doesn't take that entry for the user's choice.
    emaillist->setCurrentIndex(-1);
    emaillist->setEditText(QString());
}

bool wizard3::next_checks(QString&) {
    if (emaillist->currentText().isEmpty()) {
        ui::msg_box("You must indicate an originator name.  If you would like all of your emails "
                    "to be important, choose **ANY EMAIL ORIGINATOR** from the list",
                    QMessageBox::Ok, QMessageBox::NoIcon, "Originator error");
        emaillist->setFocus();
        return false;
    }
    // Kept as typed, without upper-casing.
    User::wizard_originator = emaillist->currentText();
    return true;
}
