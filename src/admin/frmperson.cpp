/*
 * Builds the registration dialog for one new user and writes that user when the dialog closes.
 * Form_Load reserves an ID, fills the lists and starts a blank row. OK, Esc and the close box all
 * end in closeEvent, which calls Form_Unload: it runs checks_pass, then store_newcomer, and a
 * false from either keeps the dialog open. Cancel takes the same road but first sets the shared
 * flag User::person_cancelled, which Form_Unload reads and resets to skip both. closed_ marks a
 * close that went through, so that later close or reject calls do not store again.
 */
#include "admin/frmperson.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/initialpin.h"
#include "startup/pagerticks.h"
#include "startup/titlebox.h"
#include "store/datasource.h"
#include "store/pagerservices.h"
#include "store/people.h"
#include "store/systemrow.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

const QString label_unload = QStringLiteral("frmperson_form_unload ");

// The first free ID from the counter on, never below 100.
QString reserve_from(Database& db, const QVariant& counter) {
    // The counter holds the last ID given out, so the search starts one above it: 250 gives 251,
    // while 40 gives 41 and is lifted to 100. With no counter stored the search starts at 100.
    const qint64 from = counter.isValid() ? std::max<qint64>(100, counter.toLongLong() + 1) : 100;
    return store::free_people_id(db, from);
}

// Takes the first free ID and stores it in the counter, so that other creators pass it by.
// Only the ID is reserved; nothing of the newcomer is written until the close.
QString reserve_id(Database& db) {
    // store_newcomer calls this with its own transaction already open on the same database, so the
    // two have to nest.
    Transaction tx(db);
    store::SystemRow sys(db);
    const QString id = reserve_from(db, sys.get("nextpeopleid"));
    // The ID itself is stored, not the one after it, because reserve_from adds the 1. If the
    // counter is 250 and 251 is in use, 252 is returned and stored, and the next search starts at
    // 253.
    sys.set("nextpeopleid", id.toLongLong());
    sys.store();
    tx.commit();
    return id;
}

} // namespace

frmperson::frmperson() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("User Information");
    // Before the controls are made, so that each takes the palette as it is made.
    ui::grey_when_disabled(this);

    tabs = named(new QTabWidget(this), "tabs");
    ui::place_twips(tabs, 120, 120, 5175, 4215);
    QWidget* personal = new QWidget;
    QWidget* email = new QWidget;
    QWidget* pager = new QWidget;
    // Captions given after the tabs are in: the first tab added with its caption lays out the
    // whole bar at once, which the window does again when it is shown.
    tabs->addTab(personal, QString());
    tabs->addTab(email, QString());
    tabs->addTab(pager, QString());
    tabs->setTabText(0, "Personal Info");
    tabs->setTabText(1, "Email");
    tabs->setTabText(2, "Pager");

    // Places a field and its caption on one line of a page. The caption starts 45 twips lower and
    // stops 60 short of the field: with the defaults it is 1560 - 120 - 60 = 1380 wide. The field
    // must already be a child of the same page, since both are placed in that page's coordinates.
    auto row = [](QWidget* page, QLabel*& l, const char* lname, const QString& caption,
                  QWidget* box, double top, double width, double left = 1560, double label_left = 120) {
        l = named(new QLabel(caption, page), lname);
        l->setBuddy(box);
        ui::place_twips(l, label_left, top + 45, left - label_left - 60, 255);
        ui::place_twips(box, left, top, width, 315);
    };
    auto box = [](QWidget* page, const char* name) { return named(new QLineEdit(page), name); };

    username = box(personal, "username");
    username->setMaxLength(80);
    row(personal, Label1, "Label1", "Name:", username, 240, 3255);
    lblid = named(new QLabel(personal), "lblid");
    lblid->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row(personal, Label2, "Label2", "ID :", lblid, 600, 975);
    usertitle = box(personal, "usertitle");
    row(personal, Label3, "Label3", "Title :", usertitle, 960, 3255);
    company = box(personal, "company");
    row(personal, Label4, "Label4", "Company :", company, 1320, 3255);
    address1 = box(personal, "address1");
    row(personal, Label5, "Label5", "Address :", address1, 1680, 3255);
    address2 = box(personal, "address2");
    row(personal, Label6, "Label6", "City State ZIP:", address2, 2040, 3255);
    phone = box(personal, "phone");
    row(personal, Label7, "Label7", "Phone :", phone, 2400, 1695);
    extension = box(personal, "extension");
    row(personal, Label8, "Label8", "Ext.", extension, 2400, 975, 3840, 3360);
    fax = box(personal, "fax");
    row(personal, Label9, "Label9", "FAX :", fax, 2760, 1695);

    emailname = box(email, "emailname");
    row(email, Label10, "Label10", "Email address :", emailname, 360, 3135, 1680);
    Frame1 = named(new QGroupBox("POP3 Server Information", email), "Frame1");
    ui::place_twips(Frame1, 120, 840, 4935, 1695);
    txtpop3host = box(Frame1, "txtpop3host");
    row(Frame1, Label11, "Label11", "Host Name :", txtpop3host, 360, 3015, 1560);
    txtpop3acctname = box(Frame1, "txtpop3acctname");
    row(Frame1, Label12, "Label12", "User Name :", txtpop3acctname, 720, 3015, 1560);
    txtpop3password = box(Frame1, "txtpop3password");
    ui::mask_secret(txtpop3password);
    row(Frame1, Label13, "Label13", "Password :", txtpop3password, 1080, 3015, 1560);

    optn_numericpager = named(new QCheckBox("Numeric Pager", pager), "optn_numericpager");
    ui::place_twips(optn_numericpager, 120, 240, 2415, 255);
    txt_pagerphonenumber = box(pager, "txt_pagerphonenumber");
    row(pager, Label14, "Label14", "Pager Phone Number : ", txt_pagerphonenumber, 600, 2055, 2880, 360);
    alertstring = box(pager, "alertstring");
    row(pager, Label15, "Label15", "Numeric Alert String:", alertstring, 960, 2055, 2880, 360);
    optn_alphapager = named(new QCheckBox("Alphanumeric Pager", pager), "optn_alphapager");
    ui::place_twips(optn_alphapager, 120, 1440, 2415, 255);
    lengthcombo = named(new QComboBox(pager), "lengthcombo");
    row(pager, Label16, "Label16", "Max Length : ", lengthcombo, 1800, 1095, 2160, 360);
    ui::plain_combo(lengthcombo);
    pagercombo = named(new QComboBox(pager), "pagercombo");
    row(pager, Label17, "Label17", "Pager Service :", pagercombo, 2160, 2775, 2160, 360);
    pagerphone = box(pager, "pagerphone");
    pagerphone->setMaxLength(80);
    row(pager, Label18, "Label18", "Pager ID :", pagerphone, 2520, 2775, 2160, 360);
    SSCheck1 = named(new QCheckBox("&Only send eMail originator and subject", pager), "SSCheck1");
    ui::place_twips(SSCheck1, 360, 2940, 4095, 255);

    Command1 = named(new QPushButton("&OK", this), "Command1");
    Command1->setDefault(true);
    ui::place_twips(Command1, 2880, 4440, 1095, 375);
    Command2 = named(new QPushButton("&Cancel", this), "Command2");
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // press it instead of OK.
    Command2->setAutoDefault(false);
    ui::place_twips(Command2, 4080, 4440, 1095, 375);

    persondata = named(new DataSource(this), "persondata");
    // store_newcomer does the writing, with the values it takes from control_values(), so the data
    // source is set to manual storing.
    persondata->set_manual_store(true);
    // Some columns are named unlike their boxes: address2 goes to address3 and emailname to
    // pop3address. The two pager number boxes are left out, because store_newcomer takes the pager
    // number from pager_ticks.
    const std::pair<QLineEdit*, const char*> bound[] = {
        {username, "description"}, {usertitle, "position"},   {company, "company"},
        {address1, "address1"},    {address2, "address3"},    {phone, "phone"},
        {extension, "ext"},        {fax, "fax"},              {emailname, "pop3address"},
        {txtpop3host, "pop3hostname"}, {txtpop3acctname, "pop3username"},
        {txtpop3password, "pop3password"}, {alertstring, "numberalert"}};
    for (const auto& [b, field] : bound) persondata->bind(b, field);
    persondata->bind_text(lengthcombo, "msglength");
    // Binds the service ID kept as item data, not the text shown, so Form_Load must add each
    // service together with its ID.
    persondata->bind_item_data(pagercombo, "pagerserviceid");
    persondata->bind(SSCheck1, "pagermsgbrief");
    pager_ticks = new PagerTicks(optn_numericpager, optn_alphapager, txt_pagerphonenumber,
                                 pagerphone, this);

    // 5535 by 5265 twips with its border and title bar.
    ui::fix_size(this, ui::twips_to_px(5415), ui::twips_to_px(4890));
    connect(Command1, &QPushButton::clicked, this, &frmperson::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmperson::Command2_Click);
    connect(pager_ticks, &PagerTicks::Click, this, [this](int kind, bool on) {
        if (kind == PagerTicks::Numeric)
            optn_numericpager_Click(on);
        else
            optn_alphapager_Click(on);
    });
    // Both ticks start off and no Click has come yet, so the handlers are called by hand to
    // disable the fields that depend on them.
    optn_numericpager_Click(false);
    optn_alphapager_Click(false);
}

void frmperson::Form_Load() {
    auto trap = Trap::silent();
    trap([&] { move(ui::twips_to_px(1875), ui::twips_to_px(975)); });
    // The counter is moved on at once, in a transaction of its own, and nothing here moves it
    // back, so the number of a cancelled form is passed over. If no ID could be reserved, new_id_
    // stays empty and store_newcomer reserves one then.
    trap([&] { new_id_ = reserve_id(*Database::open(User::data_path)); });
    trap([&] { lblid->setText(new_id_); });
    trap([&] {
        persondata->DatabaseName = User::data_path;
        persondata->RecordSource = "select * from people where id = ?";
        persondata->Parameters = {QString()};
        persondata->refresh();
    });
    trap([&] {
        // Quiet while filled: the first entry becomes current, which nobody needs to hear, as
        // the new row is shown and both boxes are cleared below.
        const QSignalBlocker quiet_length(lengthcombo), quiet_services(pagercombo);
        lengthcombo->addItems({"60", "80", "140", "160", "240", "480", "1000", "2000"});
        for (const auto& service : store::pager_services(*Database::open(User::data_path)))
            pagercombo->addItem(service.description, service.id);
    });
    trap([&] { persondata->add_new(); });
    lengthcombo->setEditText(QString());
    // With no current entry the text is empty, so checks_pass refuses an alphanumeric pager until
    // a service has been picked.
    pagercombo->setCurrentIndex(-1);
    tabs->setCurrentIndex(0);
    username->setFocus();
}

void frmperson::optn_numericpager_Click(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, txt_pagerphonenumber, Label15, alertstring})
        w->setEnabled(on);
    if (on) {
        // The focus moves on just when the user is on the tick box itself; a tick set from
        // elsewhere leaves it where it is.
        if (optn_numericpager->hasFocus()) txt_pagerphonenumber->setFocus();
        // The two kinds exclude each other. Unticking clears nothing else, so a person can also
        // have no pager at all.
        pager_ticks->clear_other(PagerTicks::Numeric);
    }
}

void frmperson::optn_alphapager_Click(bool on) {
    // The service list waits, disabled in its place, until the tick is set.
    for (QWidget* w : std::initializer_list<QWidget*>{Label16, lengthcombo, Label17, pagercombo,
                                                       Label18, pagerphone})
        w->setEnabled(on);
    if (on) pager_ticks->clear_other(PagerTicks::Alpha);
}

void frmperson::Command1_Click() {
    close();
}

void frmperson::Command2_Click() {
    // Must be set before close(), which runs Form_Unload at once; without the flag Cancel would
    // run the checks and try to save.
    User::person_cancelled = 1;
    close();
    if (titlebox* login = forms::if_loaded<titlebox>()) {
        login->unsetCursor();
        login->username->clear();
    }
}

// QDialog::closeEvent itself calls reject() on a visible dialog. By then closed_ is set and the
// base version hides the dialog; calling close() there would go round in a circle.
void frmperson::reject() {
    // Esc closes as the close box does, checks included.
    if (closed_)
        QDialog::reject();
    else
        close();
}

void frmperson::closeEvent(QCloseEvent* event) {
    // A further close event after a successful one must not run Form_Unload again, or a second
    // user would be stored.
    if (closed_) {
        event->accept();
        return;
    }
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    // Set before the base handler, because that calls reject(), which looks at closed_.
    closed_ = true;
    event->accept();
    QDialog::closeEvent(event);
}

// Tests the boxes in a fixed order and stops at the first that fails, leaving the user on the tab
// and field concerned.
bool frmperson::checks_pass() {
    auto refuse = [&](const QString& text, int tab, QWidget* focus) {
        ui::msg_box(text);
        tabs->setCurrentIndex(tab);
        focus->setFocus();
        return false;
    };
    // An empty fax number is a question, not a refusal: No goes on to the next check and Yes ends
    // the attempt. It is asked again at each attempt while the box is empty.
    if (fax->text().isEmpty()) {
        if (ui::msg_box("You will not be able to use Notavo's faxing capabilies unless you enter "
                        "a fax number.  Would you like to enter one now?",
                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            tabs->setCurrentIndex(0);
            fax->setFocus();
            return false;
        }
    }
    if (username->text().isEmpty()) return refuse("You must enter your name.", 0, username);
    // The login sends that name here: a user so named could never log in.
    if (text::same(username->text(), "GUEST"))
        return refuse("Please enter your own name.  GUEST cannot be used as a login name.", 0,
                      username);
    if (txtpop3host->text().isEmpty())
        return refuse("You must enter the POP3 Host name.  If you are not certain of your POP3 "
                      "host name, please contact your Email administrator.",
                      1, txtpop3host);
    if (txtpop3acctname->text().isEmpty())
        return refuse("You must enter the POP3 user name.", 1, txtpop3acctname);
    if (txtpop3password->text().isEmpty())
        return refuse("You must enter the POP3 password.  This is the same password you use in "
                      "retrieving your internet mail.",
                      1, txtpop3password);
    if (emailname->text().isEmpty()) return refuse("You must enter your Email address.", 1, emailname);
    // The fields of an unticked kind are disabled and may stay empty, so they are tested only
    // under their own tick.
    if (optn_numericpager->isChecked()) {
        if (txt_pagerphonenumber->text().isEmpty())
            return refuse("You must enter a pager phone number.", 2, txt_pagerphonenumber);
        if (alertstring->text().isEmpty())
            return refuse("You must enter a numeric alert string.  This is the message which "
                          "Notavo! will send to you when you receive an important Email.",
                          2, alertstring);
    }
    if (optn_alphapager->isChecked()) {
        if (pagercombo->currentText().isEmpty())
            return refuse("You must select a pager service.", 2, pagercombo);
        if (lengthcombo->currentText().isEmpty())
            return refuse("You must indicate the maximum message length for your pager.", 2,
                          lengthcombo);
        if (pagerphone->text().isEmpty())
            return refuse("You must indicate the pager id.  If you do not know your pager ID, "
                          "please consult your pager service provider.",
                          2, pagerphone);
    }
    return true;
}

// Gathers the row from the bound controls, adds the columns that no control is bound to, and
// writes it. False means that the save failed and the user has been told.
bool frmperson::store_newcomer() {
    store::UserFields fields;
    for (auto& [field, value] : persondata->control_values()) fields.emplace_back(field, value);
    const int kind = pager_ticks->kind();
    // With no tick, pagertype is stored as null and pagernumber is left out; with a tick, the
    // kind's own number is the type and pager_ticks supplies the pager number.
    fields.emplace_back("pagertype", kind == PagerTicks::None ? QVariant() : QVariant(kind));
    if (kind != PagerTicks::None) fields.emplace_back("pagernumber", pager_ticks->number());
    fields.emplace_back("emailserviceid", 3);
    // Read once: the message shows the PIN that was stored.
    const QString pin = initial_pin();
    fields.emplace_back("password", pin);
    store::SeedOptions seeds;
    seeds.pagersend = true;
    seeds.write_onhold = false;
    QString stored_id;
    try {
        Database& db = *Database::open(User::data_path);
        Transaction tx(db);
        // Worked on as a copy, so that a failed save leaves new_id_ as it was. If 251 was reserved
        // but is now in use and the counter still says 251, reserve_id searches from 252 and moves
        // the counter to the ID found.
        stored_id = new_id_;
        // Another creator may have taken the reserved ID meanwhile.
        if (stored_id.isEmpty() || store::id_in_use(db, stored_id)) stored_id = reserve_id(db);
        fields.emplace_back("id", stored_id);
        store::create_user(db, fields, seeds);
        tx.commit();
    } catch (const std::exception& e) {
        const auto info = error_info(e);
        log_error(label_unload, info.number, info.text);
        ui::tell_not_saved("registration");
        return false;
    }
    // The members change only after the commit, and Form_Unload shows them to the user, so the
    // message gives what was stored.
    new_id_ = stored_id;
    stored_pin_ = pin;
    lblid->setText(stored_id);
    return true;
}

void frmperson::Form_Unload(bool& cancel) {
    if (User::person_cancelled == 1) {
        // The flag is shared beyond this form, so it is reset here; left at 1, the next form would
        // close without saving.
        User::person_cancelled = 0;
        return;
    }
    if (!checks_pass() || !store_newcomer()) {
        cancel = true;
        return;
    }
    ui::msg_box("Please remember the following information:\n\nLogin name : " + username->text() +
                    "\n\nID : " + new_id_ + "\n\nPassword : " + stored_pin_ +
                    "\n\nThe LOGIN NAME and PASSWORD will be used in logging into this "
                    "application in the future.  The ID and PASSWORD will be used when checking "
                    "your Email via the telephone.\n\nIt is strongly recommended that you change "
                    "your password as soon as possible.  This may be done from the login screen "
                    "by clicking on the CHANGE PASSWORD button.",
                    QMessageBox::Ok, QMessageBox::NoIcon, "Notavo! First Time User");
}
