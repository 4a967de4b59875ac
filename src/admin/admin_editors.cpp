// The editors of the shown user's row: savers, the extension and supervisor rules, the
// Email and Pager tabs, all through the one commit of the row.
#include "admin/admin.h"
#include "platform/events.h"
#include "platform/tabcontrol.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/pagerticks.h"
#include "store/datasource.h"
#include "store/people.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Empty text passes as digits, because the loop finds nothing to refuse. Callers that need a value
// test for that themselves: valid_pin by length, commit_row by isEmpty() on the typed id. An empty
// extension is meant to pass.
bool ascii_digits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Exactly four ASCII digits: "0042" passes, while "042", "00421" and an empty text fail.
bool valid_pin(const QString& pin) {
    return pin.size() == 4 && ascii_digits(pin);
}

} // namespace

// A tick is committed as soon as it toggles, other boxes when they lose the focus. toggled also
// fires when code sets the tick, so filling the boxes relies on User::admin_save_suspended, which
// makes commit_row return at once.
void admin::saver(QWidget* box, const QString& label) {
    if (auto* tick = qobject_cast<QCheckBox*>(box))
        connect(tick, &QCheckBox::toggled, this, [this, label] { commit_row(label); });
    else
        events::on_lost_focus(box, [this, label] { commit_row(label); });
}

// To be run once per window, after the controls exist: the connections take lambdas, which Qt
// cannot recognise as duplicates, so a second run would make each edit commit twice.
void admin::connect_editors() {
    // Disabled boxes take the light grey of the designs; their labels grey with them.
    ui::grey_when_disabled(this);
    // The labels only name the editor in the error log. What gets stored does not depend on the
    // box listed here, since commit_row looks at the whole row.
    const std::pair<QWidget*, const char*> savers[] = {
        {address1, "Admin_Address1_Lostfocus "},
        {address2, "Admin_Address2_Lostfocus "},
        {company, "Admin_company_lostfocus "},
        {usertitle, "Admin_usertitle_lostfocus"},
        {phone, "Admin_phone_lostfocus "},
        {fax, "Admin_Fax_lostfocus "},
        {txtmailboxname, "Admin_txtprofilename_lostfocus "},
        {txt_pagerphonenumber, "Admin_pagerphonenumber_lostfocus "},
        {alertstring, "Admin_alertstring_lostfocus "},
        {pagerphone, "Admin_pagerphone_lostfocus "},
        {SSCheck1, "Admin pagerheaderonly_click "},
        {pageroption, "Admin_pageroption_click "},
        {SSCheck2, "Admin sscheck2_click "},
        {faxoption, "Admin faxoption_click "},
        {SSCheck3, "Admin SScheck3_Click "},
        {SSCheck6, "Admin sscheck6_click "},
        {SSCheck7, "Admin sscheck7_click "},
    };
    for (const auto& [box, label] : savers) saver(box, QString::fromLatin1(label));
    // Every keystroke of these three is stored.
    const std::pair<QLineEdit*, const char*> per_key[] = {
        {txtpop3host, "Admin txtpop3host_change "},
        {txtpop3acctname, "Admin TxtPop3AcctName_Change "},
        {txtsmtpserver, "Admin Txtsmtpserver_Change "}};
    // textChanged also fires on setText, so these boxes too depend on the suspended flag while a
    // row is being shown. With it off, typing "pop" runs three commits.
    for (const auto& [box, label] : per_key) {
        const QString l = QString::fromLatin1(label);
        connect(box, &QLineEdit::textChanged, this, [this, l] { commit_row(l); });
    }
    for (QLineEdit* box : {username, id, password, usertitle, company, address1, address2, phone,
                           extension, fax, emailname, txtprofilename, txtpop3host, txtpop3acctname})
        events::select_all_on_entry(box);

    // Only typing counts as an edit. Text put in while a user is being shown leaves the mark off,
    // so a stored PIN that breaks the four-digit rule is not held against someone who never
    // touched it.
    connect(password, &QLineEdit::textChanged, this, [this] {
        if (!User::admin_save_suspended) pin_edited_ = true;
    });
    // Both boxes show the one field pagernumber, so a single mark serves them. commit_row reads it
    // to decide whether a number has to be sent along.
    for (QLineEdit* box : {txt_pagerphonenumber, pagerphone})
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!User::admin_save_suspended) pager_number_edited_ = true;
        });

    events::on_lost_focus(id, [this] { id_LostFocus(); });
    events::on_lost_focus(username, [this] { username_LostFocus(); });
    events::on_lost_focus(extension, [this] { extension_LostFocus(); });
    events::on_lost_focus(password, [this] { password_LostFocus(); });
    connect(supervisor, &QCheckBox::toggled, this, [this] { supervisor_Click(); });
    connect(emailcombo, &QComboBox::currentIndexChanged, this, [this] { emailcombo_Click(); });
    events::on_lost_focus(emailcombo, [this] { emailcombo_LostFocus(); });
    events::on_lost_focus(emailname, [this] { emailname_LostFocus(); });
    events::on_lost_focus(txtprofilename, [this] { txtprofilename_LostFocus(); });
    connect(pager_ticks, &PagerTicks::Click, this, [this](int kind, bool on) {
        if (kind == PagerTicks::Numeric)
            optn_numericpager_Click(on);
        else
            optn_alphapager_Click(on);
    });
    events::on_lost_focus(pagercombo, [this] { pagercombo_LostFocus(); });
    events::on_lost_focus(lengthcombo, [this] { lengthcombo_LostFocus(); });
}

// Gives field names of the row, not box names. A refused field does not stop the commit: with
// "12a" as extension and a new address, the address is stored and ext stays as it was.
QStringList admin::refused_fields() const {
    QStringList refused;
    if (username->text().isEmpty()) refused << "description";
    if (!ascii_digits(extension->text())) refused << "ext";
    // The PIN is judged only once it has been edited, and an edited PIN that was emptied is
    // refused too.
    if (pin_edited_ && !valid_pin(password->text())) refused << "password";
    if (txtprofilename->text().isEmpty()) refused << "emailprofile";
    // Two boxes show pagernumber; the ticked kind's box alone is stored, by the commit itself.
    refused << "pagernumber";
    return refused;
}

bool admin::commit_row(const QString& label, std::vector<std::pair<QString, QVariant>> fields) {
    // Each handler may call this without testing first. As the flag is known to be off past this
    // line, the resets below can simply set it to false.
    if (User::admin_save_suspended || shown_id_.isEmpty() || admindata->adding()) return false;
    // The id is never written as an ordinary field: a change of it goes through
    // store::change_user_id.
    const QStringList keep_out = refused_fields() << "id";
    const QString typed_id = id->text();
    // True only when the right is being withdrawn, that is, the tick was changed and is now off.
    // Other commits skip the count of supervisors.
    const bool takes_right = admindata->changed("supervisor") && !supervisor->isChecked();
    bool move = false;
    auto loss = store::SupervisorLoss::None;
    // Reshowing a row from here must not run the editors again.
    User::admin_save_suspended = true;
    try {
        Database& d = db();
        // A changed id is stored only when it is digits and free; else the stored one stays.
        if (typed_id != shown_id_ && !typed_id.isEmpty() && ascii_digits(typed_id))
            move = !store::id_in_use(d, typed_id, shown_id_);
        // The number comes from the kind that is ticked. With neither ticked nothing is sent, and
        // the stored number is shown again after the commit.
        if (pager_number_edited_ && pager_ticks->kind() != PagerTicks::None)
            fields.emplace_back("pagernumber", pager_ticks->number());
        admindata->recordset();
        // Leaving an unchanged user takes no write lock (nor parks the open row set).
        if (move || !fields.empty() || admindata->has_changes(keep_out)) {
            // A new id and the other fields share this one transaction, so a failure in either
            // leaves before tx.commit(). When a loss is found, neither write is tried.
            Transaction tx(d);
            // Counted under the write lock: no other workstation can take the other
            // supervisors' right between the count and the write.
            if (takes_right) loss = store::supervisor_loss(d, shown_id_);
            if (loss == store::SupervisorLoss::None) {
                if (move) store::change_user_id(d, shown_id_, typed_id);
                admindata->commit(fields, keep_out);
                tx.commit();
            }
        }
        // The flag must be off before the supervisor check below, because setting the tick again
        // there has to start a commit of its own.
        User::admin_save_suspended = false;
    } catch (const std::exception& e) {
        // The throw skipped the reset above. Left set, the flag would make every later commit_row
        // return at its first line.
        User::admin_save_suspended = false;
        const auto info = error_info(e);
        log_error(label, info.number, info.text);
        // A row deleted at another workstation is told differently from a failed write, and only
        // this case lets show_user report the missing row.
        if (info.number == err::RecordDeleted) {
            ui::tell_deleted_elsewhere("user");
            // Not found again, the row makes the list be filled anew from the file.
            show_user(shown_id_, true);
            return false;
        }
        ui::tell_not_saved("change");
        // The boxes show the row as stored.
        show_user(shown_id_, false);
        return false;
    }
    if (loss != store::SupervisorLoss::None) {
        // Nothing was written; the tick set again stores the row with the right in place.
        ui::msg_box(loss == store::SupervisorLoss::OnlyUser
                        ? "You cannot remove yourself as supervisor unless there is another "
                          "supervisor on your system."
                        : "You cannot remove yourself as administrator unless there is another "
                          "administrator on your system.",
                    QMessageBox::Ok, QMessageBox::Warning);
        // This fires toggled, so supervisor_Click enters commit_row again before this call
        // returns. The box is now ticked, takes_right is false there, and the other changed boxes
        // are written by that inner call.
        supervisor->setChecked(true);
        return false;
    }
    // Everything that holds the id follows the stored row. For "12" changed to "15", the list
    // entry still carries "12", so it must be looked up by the old id. Someone who changes their
    // own id stays the current user through cur_user_id.
    if (move) {
        const QString old = shown_id_;
        shown_id_ = typed_id;
        if (User::cur_user_id == old) User::cur_user_id = typed_id;
        if (QListWidgetItem* item = entry_of(old)) item->setData(Qt::UserRole, typed_id);
        admindata->Parameters = {typed_id};
    }
    // Shows the number as stored. The flag is set meanwhile so that filling the boxes does not
    // count as typing and mark the number edited again. A failed read is passed over, since the
    // row is already written and the result stays true.
    if (pager_number_edited_) {
        const bool was = User::admin_save_suspended;
        User::admin_save_suspended = true;
        try {
            pager_ticks->show_number(admindata->recordset().text("pagernumber"));
        } catch (...) {
        }
        User::admin_save_suspended = was;
        pager_number_edited_ = false;
    }
    // A refused PIN keeps its mark, so that later commits go on holding it back. keep_out dates
    // from the start of the call and tells whether this commit left it out.
    if (!keep_out.contains("password")) pin_edited_ = false;
    return true;
}

// Digits are checked before length: "12a" gets the first message, "123" and an empty box the
// second. Without an edit nothing is said, whatever the stored PIN looks like.
void admin::password_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty() || !pin_edited_) return;
    const QString pin = password->text();
    if (!ascii_digits(pin)) {
        ui::msg_box("The password may consist only of the numbers 0 - 9.");
        password->setFocus();
    } else if (pin.size() != 4) {
        ui::msg_box("The password must consist of four digits.");
        password->setFocus();
    }
}

void admin::extension_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    const QString label = QStringLiteral("Admin_extension_lostfocus ");
    const QString ext = extension->text();
    if (!ascii_digits(ext)) {
        // The focus may have left through a change of tab, and a box on a hidden page cannot take
        // it, so the page is brought up first.
        tab_admin->setCurrentIndex(0);
        ui::msg_box("The extension must consist only of numbers.");
        extension->setFocus();
        return;
    }
    if (!commit_row(label)) return;
    Trap trap(label);
    trap([&] {
        const bool was = User::admin_save_suspended;
        User::admin_save_suspended = true;
        admindata->update_controls(refused_fields());
        User::admin_save_suspended = was;
    });
    if (ext.isEmpty()) return; // nobody shares "no extension"
    // The extension is already stored when the count runs, so the user's own row gives 1 and a
    // second holder gives 2. Starting at 2 means that a count which yields no result is treated as
    // in use.
    int users = 2;
    trap([&] {
        users = db().scalar("select count(*) from people where ext = ?", {ext}).toInt();
    });
    if (users > 1) {
        tab_admin->setCurrentIndex(0);
        ui::msg_box("That extension is already is use.  Every user must have a unique extension "
                    "number in order to access information via the telephone.");
        extension->setFocus();
    }
}

void admin::supervisor_Click() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    // The commit itself keeps the right with at least one user.
    commit_row(QStringLiteral("Admin supervisor_click "));
}

// Only enables the fitting boxes and remembers the system; storing waits for emailcombo_LostFocus.
// Moving through five entries thus gives five changes here and one write. It also runs while
// saving is suspended, so showing a user sets the boxes as well.
void admin::emailcombo_Click() {
    Trap trap("Admin EmailCombo_Click ");
    const int at = emailcombo->currentIndex();
    if (at < 0) return;
    const qint64 key = emailcombo->itemData(at).toLongLong();
    for (const auto& system : mail_systems_) {
        if (system.id != key) continue;
        apply_mail_system(system);
        current_mail_system_ = system;
        return;
    }
}

// Without a set of boxes for the system, the enabled state stays as it was. Disabling
// frame_internet disables everything inside it, so its boxes need no lines of their own.
void admin::apply_mail_system(const store::MailSystem& row) {
    const auto boxes = store::mail_system_boxes(row);
    if (!boxes) return;
    for (QWidget* w : std::initializer_list<QWidget*>{lblmailboxname, txtmailboxname})
        w->setEnabled(boxes->mailbox);
    for (QWidget* w : std::initializer_list<QWidget*>{lblprofilename, txtprofilename})
        w->setEnabled(boxes->profile);
    for (QWidget* w : std::initializer_list<QWidget*>{lblivr, txtivr}) w->setEnabled(boxes->ivr);
    frame_internet->setEnabled(boxes->internet);
}

void admin::emailcombo_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    const QString label = QStringLiteral("Admin_emailcombo_lostfocus ");
    // No system chosen or shown for this user: nothing to store, never another user's.
    if (!current_mail_system_) {
        log_error(label, err::NoCurrentRecord, "No current record.");
        return;
    }
    // A field passed explicitly makes commit_row write even if the value has not changed.
    commit_row(label, {{"emailserviceid", current_mail_system_->id}});
}

void admin::emailname_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    const QString label = QStringLiteral("Admin_emailname_lostfocus ");
    const QString address = emailname->text();
    if (!commit_row(label, {{"pop3address", address}})) return;
    if (address.isEmpty()) return;
    // Counted after the commit, so the user's own row is included and only a count above 1 means
    // someone else has the address. The starting value of 2 makes a count without a result read as
    // in use.
    int users = 2;
    Trap trap(label);
    trap([&] {
        users = db().scalar("select count(*) from people where pop3address = ?", {address}).toInt();
    });
    if (users > 1) {
        ui::msg_box("That email name is already in use.");
        emailname->setFocus();
    }
}

// refused_fields applies the same rule, so a commit started from another box does not store an
// empty profile name either.
void admin::txtprofilename_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    if (txtprofilename->text().isEmpty()) {
        ui::msg_box("You must enter the profile name for this user.  This information is used by "
                    "Notavo! to gain access to the user's Email inbox.");
        txtprofilename->setFocus();
        return;
    }
    commit_row("Admin_txtprofilename_lostfocus ");
}

// The two ticks themselves stay enabled, so the other kind can still be chosen. The handlers below
// never pass true for both.
void admin::set_pager_fields(bool numeric_on, bool alpha_on) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblpagerphonenumber, txt_pagerphonenumber,
                                                       lblalertstring, alertstring})
        w->setEnabled(numeric_on);
    for (QWidget* w : std::initializer_list<QWidget*>{lbllength, lengthcombo, lblpagerservice,
                                                       pagercombo, lblpagerid, pagerphone, SSCheck1})
        w->setEnabled(alpha_on);
}

// pagertype is 0 for no pager, 1 for numeric and 2 for alpha. The boxes are enabled before the
// focus moves, since a disabled box cannot take it, and they follow the tick even when commit_row
// declines to store.
void admin::optn_numericpager_Click(bool on) {
    const QString label = QStringLiteral("Admin_optn_numericpager_click ");
    if (on) {
        set_pager_fields(true, false);
        if (optn_numericpager->hasFocus()) txt_pagerphonenumber->setFocus();
        pager_ticks->clear_other(PagerTicks::Numeric);
        commit_row(label, {{"pagertype", 1}});
    } else {
        set_pager_fields(false, optn_alphapager->isChecked());
        commit_row(label, {{"pagertype", optn_alphapager->isChecked() ? 2 : 0}});
    }
}

void admin::optn_alphapager_Click(bool on) {
    const QString label = QStringLiteral("Admin_optn_alphapager_click");
    if (on) {
        set_pager_fields(false, true);
        pager_ticks->clear_other(PagerTicks::Alpha);
        commit_row(label, {{"pagertype", 2}});
    } else {
        set_pager_fields(optn_numericpager->isChecked(), false);
        // With the numeric tick on, optn_numericpager_Click is the one that stores pagertype 1, so
        // no type is sent from here that could overwrite it.
        if (optn_numericpager->isChecked())
            commit_row(label);
        else
            commit_row(label, {{"pagertype", 0}});
    }
}

std::optional<int> admin::chosen_pager_service() const {
    const int at = pagercombo->currentIndex();
    const QString text = pagercombo->currentText();
    // In a combo box that can be typed into, the index may still point at the last chosen entry
    // while the text says something else, so it counts only if both agree. This also picks the
    // chosen entry when two share a name; the loop below would take the first.
    if (at >= 0 && text::same(pagercombo->itemText(at), text)) return pagercombo->itemData(at).toInt();
    if (text.isEmpty()) return std::nullopt;
    for (int i = 0; i < pagercombo->count(); ++i)
        if (text::same(pagercombo->itemText(i), text)) return pagercombo->itemData(i).toInt();
    return std::nullopt;
}

void admin::pagercombo_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    const QString label = QStringLiteral("Admin_pagercombo_lostfocus ");
    const auto service = chosen_pager_service();
    // A text naming no service leaves the stored service as it is.
    if (!service) {
        log_error(label, err::NoCurrentRecord, "No current record.");
        return;
    }
    commit_row(label, {{"pagerserviceid", *service}});
}

void admin::lengthcombo_LostFocus() {
    if (User::admin_save_suspended || shown_id_.isEmpty()) return;
    // The length is stored as the text shown in the box, and written each time the box is left.
    commit_row("Admin_lengthcombo_lostfocus ", {{"msglength", lengthcombo->currentText()}});
}
