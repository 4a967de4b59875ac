// Adding, abandoning, committing and deleting users, and the identity editors.
#include "admin/admin.h"
#include "platform/closing.h"
#include "platform/tabcontrol.h"
#include "platform/textfold.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/greeting.h"
#include "startup/pagerticks.h"
#include "startup/titlebox.h"
#include "store/datasource.h"
#include "store/newuser.h"
#include "store/people.h"
#include "store/systemrow.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Shared by the checks and the storing, so a failure in either is logged as coming from the OK
// button.
const QString label_ok = QStringLiteral("Admin_okbutton_click");

// True for an empty string. The callers here therefore test for empty first, which also lets them
// give a more fitting message.
bool ascii_digits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

// The result of the commit is not looked at: a failure has already been told and the caller goes
// on. Nothing is written for a pending new user, who is stored only through okbutton_Click.
void admin::leave_user() {
    if (User::admin_save_suspended || shown_id_.isEmpty() || admindata->adding()) return;
    commit_row("Admin List Click ");
}

void admin::add_user() {
    // Has to come before saving is suspended and the data source is pointed at a new row; after
    // either, commit_row would return without storing the last edits.
    leave_user();
    Trap trap("Admin_toolbar1_buttonclick ");
    Toolbar1->setEnabled(false);
    okbutton->show();
    cancelbutton->show();
    if (userlist->count() == 0) set_frames_enabled(true);
    // Stays empty if the system row cannot be read. Adding still goes on, only without the
    // defaults.
    std::optional<store::SystemRow> sys;
    trap([&] { sys.emplace(*Database::open(User::data_path)); });
    // Remains set as long as the new user is pending, so leaving a half-filled box neither commits
    // nor complains. cancelbutton_Click or set_normal_state ends it.
    User::admin_save_suspended = true;
    trap([&] {
        admindata->RecordSource = "select * from people where id = ?";
        admindata->Parameters = {QString()};
        admindata->refresh();
        admindata->add_new();
    });
    // No stored user is shown from here on, which the editors test for. The edit flags are reset
    // with it, or an unfinished password or pager number of the previous user would count as an
    // edit of the next row shown.
    shown_id_.clear();
    pin_edited_ = false;
    pager_number_edited_ = false;
    trap([&] { pager_ticks->set_kind(0); });
    // Each default has a trap of its own, so one that is missing leaves its box alone and the
    // others are still filled in. The AppError is thrown only to reach that trap.
    auto fill = [&](const char* field, auto&& put) {
        trap([&] {
            const QVariant v = sys ? sys->get(field) : QVariant();
            if (!v.isValid()) throw AppError(94, "Invalid use of Null");
            put(v);
        });
    };
    fill("defcompany", [&](const QVariant& v) { company->setText(v.toString()); });
    fill("defaddress1", [&](const QVariant& v) { address1->setText(v.toString()); });
    fill("defaddress3", [&](const QVariant& v) { address2->setText(v.toString()); });
    fill("defphone", [&](const QVariant& v) { phone->setText(v.toString()); });
    fill("deffax", [&](const QVariant& v) { fax->setText(v.toString()); });
    fill("defpagerenable", [&](const QVariant& v) { pageroption->setChecked(v.toBool()); });
    fill("deffaxenable", [&](const QVariant& v) { faxoption->setChecked(v.toBool()); });
    fill("defpassword", [&](const QVariant& v) { password->setText(v.toString()); });
    // The default system by its id; none: no system chosen, never the previous user's.
    current_mail_system_.reset();
    int at = -1;
    if (sys) {
        const QVariant def = sys->get("defemailserviceid");
        for (int i = 0; def.isValid() && i < emailcombo->count(); ++i)
            if (emailcombo->itemData(i).toLongLong() == def.toLongLong()) at = i;
    }
    // Setting a combo to the index it already has sends no signal. If the default system is entry
    // 2 and entry 2 is still chosen from the last user, the handler must be called directly, or
    // current_mail_system_ would stay empty after the reset above.
    if (emailcombo->currentIndex() == at && at >= 0)
        emailcombo_Click();
    else
        emailcombo->setCurrentIndex(at);
    if (at < 0) emailcombo->setEditText(QString());
    pagercombo->setCurrentIndex(-1);
    pagercombo->setEditText(QString());
    lengthcombo->setEditText(QString());
    // While nobody holds the right, the first user made here must hold it.
    trap([&] {
        if (store::supervisor_count(*Database::open(User::data_path)) == 0)
            supervisor->setChecked(true);
    });
    // The list stays off until OK or Cancel, so no other user can be chosen over the pending row.
    userlist->setEnabled(false);
    if (tab_admin->currentIndex() != 0) tab_admin->setCurrentIndex(0);
    username->setFocus();
}

// Drops the pending row before another is shown, then goes back to the first user in the list.
// Whether saving is allowed again depends on shown_id_ at the end, so it stays suspended if no
// stored user came up.
void admin::cancelbutton_Click() {
    Trap trap("Admin_CancelButton_Click ");
    userlist->setEnabled(true);
    tab_admin->setFocus();
    okbutton->hide();
    cancelbutton->hide();
    Toolbar1->setEnabled(true);
    trap([&] { admindata->cancel_new(); });
    if (userlist->count() > 0) {
        shown_id_.clear();
        // Signals are blocked because selecting the row would otherwise run the list's handlers,
        // while show_user is called explicitly just below.
        userlist->blockSignals(true);
        userlist->setCurrentRow(0);
        userlist->blockSignals(false);
        show_user(userlist->item(0)->data(Qt::UserRole).toString());
    } else {
        set_frames_enabled(false);
    }
    // With no user listed the editors stay off: nobody chose a row for them.
    User::admin_save_suspended = shown_id_.isEmpty();
}

// The chosen entry counts only while the text still matches it, which also settles which system is
// meant when two share a description. Otherwise the text is looked up among the descriptions, and
// here case matters, unlike with the pager service.
std::optional<store::MailSystem> admin::chosen_mail_system() const {
    const int at = emailcombo->currentIndex();
    const QString text = emailcombo->currentText();
    if (at >= 0 && emailcombo->itemText(at) == text) {
        const qint64 key = emailcombo->itemData(at).toLongLong();
        for (const auto& s : mail_systems_)
            if (s.id == key) return s;
    }
    for (const auto& s : mail_systems_)
        if (s.description == text) return s;
    return std::nullopt;
}

bool admin::new_user_checks(const std::optional<store::MailSystem>& system) {
    enum Order { MessageFirst, TabFirst };
    auto refuse = [&](const QString& text, int tab, QWidget* focus, Order order,
                      QMessageBox::Icon icon = QMessageBox::NoIcon) {
        if (order == TabFirst) tab_admin->setCurrentIndex(tab);
        ui::msg_box(text, QMessageBox::Ok, icon);
        if (order == MessageFirst) tab_admin->setCurrentIndex(tab);
        if (focus) focus->setFocus();
        return false;
    };
    const QString pin = password->text();
    if (username->text().isEmpty())
        return refuse("You must have a name for each user.", 0, username, MessageFirst);
    if (id->text().isEmpty())
        return refuse("You must have an ID for each user.  This is necessary as it will be used "
                      "for accessing information via the telephone.",
                      0, id, MessageFirst);
    if (pin.isEmpty())
        return refuse("You must have an 4-digit password for each user.", 0, password, MessageFirst);
    if (!ascii_digits(pin))
        return refuse("The password may consist only of the numbers 0 - 9.", 0, password,
                      MessageFirst);
    if (pin.size() < 4)
        return refuse("The password must consist of four digits.", 0, password, MessageFirst);
    // The same rule as for an edited user's extension.
    if (!ascii_digits(extension->text()))
        return refuse("The extension must consist only of numbers.", 0, extension, MessageFirst);
    if (emailcombo->currentText().isEmpty() || !system)
        return refuse("You must have an Email system for each user.", 1, emailcombo, MessageFirst);
    const auto boxes = store::mail_system_boxes(*system);
    if (boxes) {
        const auto warn = QMessageBox::Warning;
        if (boxes->mailbox && !boxes->profile && txtmailboxname->text().isEmpty())
            return refuse("You must enter your mailbox name.", 1, txtmailboxname, MessageFirst, warn);
        if (boxes->profile && txtprofilename->text().isEmpty())
            return refuse("You must enter the profile name.  This is used by Notavo! to gain "
                          "access to the user's email inbox.",
                          1, txtprofilename, MessageFirst, warn);
        if (boxes->ivr && txtivr->text().isEmpty())
            return refuse("You must enter the IVR profile name.", 1, txtivr, MessageFirst, warn);
        if (boxes->internet) {
            if (emailname->text().isEmpty())
                return refuse("You must have an Email address for each user.", 1, emailname,
                              MessageFirst);
            if (txtpop3host->text().isEmpty())
                return refuse("You must enter the POP3 host name.", 1, txtpop3host, MessageFirst);
            if (txtpop3acctname->text().isEmpty())
                return refuse("You must enter the POP3 user name.", 1, txtpop3acctname,
                              MessageFirst);
        }
    }
    const int kind = pager_ticks->kind();
    if (pageroption->isChecked() && !optn_numericpager->isChecked() && !optn_alphapager->isChecked())
        return refuse("You must indicate the type of pager.", 2, nullptr, TabFirst);
    if (optn_numericpager->isChecked()) {
        if (txt_pagerphonenumber->text().isEmpty())
            return refuse("You must enter a pager phone number.", 2, txt_pagerphonenumber, TabFirst);
        if (alertstring->text().isEmpty())
            return refuse("You must enter a numeric string for alerting the user.", 2, alertstring,
                          TabFirst);
    }
    if (kind == PagerTicks::Alpha) {
        if (pagercombo->currentText().isEmpty() || !chosen_pager_service())
            return refuse("You must select a pager service.", 2, pagercombo, TabFirst);
        if (lengthcombo->currentText().isEmpty())
            return refuse("You must indicate the maximum message length for the pager.", 2,
                          lengthcombo, TabFirst);
        if (pagerphone->text().isEmpty())
            return refuse("You must indicate the pager id.", 2, pagerphone, TabFirst);
    }
    Database& d = *Database::open(User::data_path);
    // A check that cannot be made refuses.
    bool profile_used = true, id_used = true, nobody_supervises = true;
    Trap trap(label_ok);
    trap([&] {
        profile_used = false;
        if (emailcombo->currentText() != "Microsoft Exchange") return;
        profile_used = true;
        Recordset rs(User::data_path, "select * from people where emailprofile is not null");
        bool found = false;
        for (; !rs.at_end() && !found; rs.move_next())
            found = text::same(rs.text("emailprofile"), txtprofilename->text());
        profile_used = found;
    });
    if (profile_used)
        return refuse("That mailbox name is already in use.  The mailbox name must be unique.", 1,
                      txtprofilename, TabFirst);
    trap([&] { id_used = store::id_in_use(d, id->text()); });
    if (id_used)
        return refuse("That ID is already is use.  Every user must have a unique ID number in "
                      "order to dial in to the server.",
                      0, id, TabFirst);
    if (!ascii_digits(id->text()))
        return refuse("The ID must consist only of numbers.", 0, id, TabFirst);
    trap([&] { nobody_supervises = store::supervisor_count(d) == 0; });
    if (nobody_supervises && !supervisor->isChecked())
        return refuse("Nobody holds supervisor rights yet.  Tick \"Supervisor\" for this user, "
                      "or nobody will be able to open the Administrator Utility.",
                      0, supervisor, TabFirst);
    return true;
}

// The mail system is looked up once and handed to both steps, so the one that was checked is the
// one that gets stored. Without a pending row the button does nothing.
void admin::okbutton_Click() {
    if (!admindata->adding()) return;
    const auto system = chosen_mail_system();
    if (!new_user_checks(system)) return;
    store_new_user(system);
}

// Gathers the bound boxes, adds what they cannot supply, and creates the user from that list
// rather than through commit_row. Expects new_user_checks to have passed.
void admin::store_new_user(const std::optional<store::MailSystem>& system) {
    Trap trap(label_ok);
    const QString new_id = id->text();
    store::UserFields fields;
    for (auto& [field, value] : admindata->control_values()) {
        // Two boxes show the pager number, so the bound value is skipped and the ticked kind's
        // number is added further down. With no pager ticked, no number is passed at all.
        if (field.compare("pagernumber", Qt::CaseInsensitive) == 0) continue;
        // An empty address is left out of the list instead of being passed on as empty text.
        if (field.compare("pop3address", Qt::CaseInsensitive) == 0 && value.toString().isEmpty())
            continue;
        fields.emplace_back(field, value);
    }
    const int kind = pager_ticks->kind();
    fields.emplace_back("pagertype", kind);
    if (kind == PagerTicks::Alpha) fields.emplace_back("pagerserviceid", *chosen_pager_service());
    if (kind != PagerTicks::None) fields.emplace_back("pagernumber", pager_ticks->number());
    if (!lengthcombo->currentText().isEmpty())
        fields.emplace_back("msglength", lengthcombo->currentText());
    if (system) fields.emplace_back("emailserviceid", system->id);
    store::SeedOptions seeds;
    // Reading the system defaults and creating the user share one trap, so a failure in either
    // counts as not stored. A default that has no value is simply not passed on.
    bool stored = trap([&] {
        Database& d = *Database::open(User::data_path);
        store::SystemRow sys(d);
        const QVariant voice = sys.get("defvoicetypeid");
        if (voice.isValid()) fields.emplace_back("voicetypeid", voice);
        const QVariant pollmin = sys.get("sysgoschmin");
        if (pollmin.isValid()) seeds.pollmin = pollmin.toInt();
        store::create_user(d, fields, seeds);
    });
    // Nothing half-made: the user stays pending for another try.
    if (!stored) {
        ui::tell_not_saved("new user");
        return;
    }
    // Has its own trap because the user exists by now: trouble with the greeting must not be
    // reported as a user who was not saved. IDs 1234 and 1239, for instance, share a file through
    // their first three digits.
    trap([&] {
        if (greeting::give_new_user_greeting(new_id) == greeting::NewGreeting::Shared)
            ui::msg_box("The new user's greeting file " + greeting::file_name(new_id) +
                        " belongs to another user as well (their IDs begin with the same three "
                        "digits), so it was left as it is.  The two users share one greeting.");
    });
    set_normal_state();
    tab_admin->setCurrentIndex(0);
    // During a first installation the window closes once the first user is stored, and the cursor
    // goes to the login's name box. Two traps are used so that a failure while closing does not
    // skip the second step.
    if (User::first_install == 1) {
        trap([&] { close(); });
        trap([&] {
            titlebox* login = forms::if_loaded<titlebox>();
            if (!login || !login->isVisible())
                throw AppError(5, "Invalid procedure call or argument");
            login->username->setFocus();
        });
    }
}

// Ends adding and builds the window up again from the stored users. The shown ID is cleared and
// the pending row dropped before the list is filled, so nothing typed for the earlier row can be
// committed to another. With no users left, the frames are greyed and saving is suspended again.
void admin::set_normal_state() {
    Toolbar1->setEnabled(true);
    okbutton->hide();
    cancelbutton->hide();
    User::admin_save_suspended = false;
    userlist->setEnabled(true);
    userlist->blockSignals(true);
    userlist->clear();
    userlist->blockSignals(false);
    shown_id_.clear();
    admindata->cancel_new();
    AdminCreateList();
    if (userlist->count() > 0) {
        userlist->blockSignals(true);
        userlist->setCurrentRow(0);
        userlist->blockSignals(false);
        show_user(userlist->item(0)->data(Qt::UserRole).toString());
    } else {
        set_frames_enabled(false);
        User::admin_save_suspended = true;
    }
}

void admin::delete_user() {
    Trap trap("Admin_toolbar1_buttonclick ");
    QListWidgetItem* entry = userlist->currentItem();
    if (shown_id_.isEmpty() || !entry) return;
    const QString doomed = shown_id_;
    if (doomed == User::cur_user_id || text::same(entry->text(), User::cur_user_name)) {
        ui::msg_box("You can't delete yourself.  If you would like to remove yourself from the "
                    "list of users, log in as another user (with supervisory rights) and remove "
                    "your name.");
        return;
    }
    const auto refuse_last = [] {
        ui::msg_box("This user is the last one with supervisor rights and cannot be deleted.  "
                    "Give another user supervisor rights first.");
    };
    // Asked before the question too, so that nobody confirms a delete that cannot be made.
    bool last_supervisor = true; // a count that fails refuses
    trap([&] {
        last_supervisor = store::supervisor_loss(*Database::open(User::data_path), doomed) !=
                          store::SupervisorLoss::None;
    });
    if (last_supervisor) return refuse_last();
    if (ui::msg_box("Are you sure you want to delete this user?",
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    User::admin_save_suspended = true;
    bool kept = false;
    const bool deleted = trap([&] {
        Database& d = *Database::open(User::data_path);
        kept = !store::delete_user_keeping_a_supervisor(d, doomed);
        if (kept) return;
        if (!greeting::remove_user_greeting(d, doomed))
            log_error("Admin_toolbar1_buttonclick ", 75, "Path/File access error");
    });
    if (!deleted || kept) {
        if (kept)
            refuse_last();
        else
            ui::tell_not_deleted("user");
        User::admin_save_suspended = false;
        return;
    }
    shown_id_.clear();
    userlist->blockSignals(true);
    userlist->clear();
    userlist->blockSignals(false);
    trap([&] { admindata->refresh(); });
    AdminCreateList();
    if (userlist->count() == 0) {
        emailcombo->setCurrentIndex(-1);
        emailcombo->setEditText(QString());
        pagercombo->setCurrentIndex(-1);
        pagercombo->setEditText(QString());
        Toolbar1->button(2)->setEnabled(false);
        userlist->setEnabled(false);
        set_frames_enabled(false);
        return;
    }
    userlist->blockSignals(true);
    userlist->setCurrentRow(0);
    userlist->blockSignals(false);
    show_user(userlist->item(0)->data(Qt::UserRole).toString());
}

// Only tells what is wrong with the typed ID. The move itself happens in the next commit_row,
// which makes the same tests again and keeps the stored ID if one of them fails.
void admin::id_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    Trap trap("Admin_ID_lostfocus ");
    auto refuse = [&](const QString& text) {
        ui::msg_box(text);
        id->setFocus();
    };
    const QString typed = id->text();
    if (typed.isEmpty()) return refuse("Every user must have an ID.");
    if (!ascii_digits(typed)) return refuse("The ID must consist only of numbers.");
    bool used = true;
    // The shown ID goes along so that a user's own ID is not taken for a clash. If the lookup
    // fails, used stays true and the ID is reported as taken.
    trap([&] { used = store::id_in_use(*Database::open(User::data_path), typed, shown_id_); });
    if (used) refuse("That ID is already in use.  The ID must be unique.");
}

void admin::username_LostFocus() {
    ui::WaitCursor wait;
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    Trap trap("Admin_username_lostfocus ");
    if (username->text().isEmpty()) {
        ui::msg_box("Every user must have a name.");
        username->setFocus();
        return;
    }
    // A name that was not stored is not compared (the boxes show the stored row again).
    if (!commit_row("Admin_username_lostfocus ")) return;
    // One read of the names serves the count and the list filled again below.
    std::vector<store::PersonName> rows;
    int same = 2; // a count that fails warns
    const bool read = trap([&] {
        store::read_people_names(db(), rows);
        same = 0;
        const QString name = text::fold(username->text());
        for (const store::PersonName& row : rows)
            if (row.description && text::fold(*row.description) == name) ++same;
    });
    if (same > 1) {
        ui::msg_box("That name is already in use.");
        username->setFocus();
        return;
    }
    // The list shows the new name; the shown user's entry is chosen again, wherever it sorts.
    const QString keep = shown_id_;
    trap([&] {
        userlist->blockSignals(true);
        userlist->clear();
        if (read)
            fill_list(rows);
        else
            AdminCreateList();
        if (QListWidgetItem* item = entry_of(keep)) userlist->setCurrentItem(item);
        userlist->blockSignals(false);
        if (!entry_of(keep)) {
            userlist->blockSignals(false);
            set_normal_state();
        }
    });
}
