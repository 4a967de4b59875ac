/*
 * Asks how the first user's mail is reached and stores the answer in that user's people row.
 * Form_Load fills the package list and opens the row; the radio buttons and emailcombo_Click then
 * switch groups and boxes on or off. nextbutton_Click checks the fields the chosen kind of
 * connection needs, stores the bound boxes together with the service number, and goes on to velk7
 * for dial-up or velk4 for the 24-hour connection.
 */
#include "install/velk3.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

const QString label_load = QStringLiteral("velk3_Form_Load ");
const QString label_ok = QStringLiteral("velk3_nextbutton_click ");
constexpr int internet_mail = 3;

const QColor grey(192, 192, 192);
const QColor white(255, 255, 255);

// A label and its box, enabled with a white background or disabled with a grey one.
void set_box(QLabel* label, QLineEdit* box, bool on) {
    // A box can be used only if both it and its group box are enabled; turning the group on does
    // not revive a box switched off here.
    label->setEnabled(on);
    box->setEnabled(on);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, on ? white : grey);
    box->setPalette(pal);
}

// Callers write "return refuse(...)", which tells the user, moves the focus and leaves their void
// handler in one statement.
void refuse(const QString& message, QWidget* focus) {
    ui::msg_box(message);
    focus->setFocus();
}

} // namespace

velk3::velk3() : InstallPage(83000, 6930, CancelButton::Second) {
    Label1 = page_label(this, "Label1",
                        "Enter the following information about the email setup and internet "
                        "connection for your computer:");
    ui::place_twips(Label1, 360, content_top, 5055, 480);
    Data1 = new DataSource(this);
    Data1->setObjectName("Data1");

    // Both radio buttons are children of the page, not of the group boxes. That makes Qt treat
    // them as exclusive, and disabling a group leaves the choice itself usable.
    Option2 = named(new QRadioButton("I use a DIAL-UP connection for my internet email.", this),
                    "Option2");
    ui::place_twips(Option2, 240, 1580, 5295, 300);
    frame_lanemail = named(new QGroupBox(this), "frame_lanemail");
    ui::place_twips(frame_lanemail, 240, 1880, 5295, 1800);
    Option1 = named(
        new QRadioButton("I have a 24-hour connection to the internet (ISDN, T1, etc.)", this),
        "Option1");
    ui::place_twips(Option1, 240, 3740, 5295, 300);
    framepop3 = named(new QGroupBox(this), "framepop3");
    ui::place_twips(framepop3, 240, 4060, 5295, 1800);

    auto row = [](QGroupBox* frame, int line, QLabel*& label, const char* label_name,
                  const QString& caption, QWidget* field) {
        label = named(new QLabel(caption, frame), label_name);
        label->setBuddy(field);
        const double top = 150 + line * 420;
        ui::place_twips(label, 120, top + 45, 1560, 300);
        ui::place_twips(field, 1680, top, 3495, 330);
    };
    // Making a box also binds it to its people field, so store_row need not be given it.
    // emailcombo is not bound: its choice is stored as emailserviceid.
    auto box = [this](QGroupBox* frame, const char* name, const char* field) {
        auto* b = named(new QLineEdit(frame), name);
        Data1->bind(b, field);
        return b;
    };

    emailcombo = named(new QComboBox(frame_lanemail), "emailcombo");
    ui::plain_combo(emailcombo); // typed text is no choice from the list
    row(frame_lanemail, 0, Label3, "Label3", "Email package:", emailcombo);
    txtmailboxname = box(frame_lanemail, "txtmailboxname", "emailname");
    row(frame_lanemail, 1, lblmailboxname, "lblmailboxname", "Mailbox Name :", txtmailboxname);
    txtprofilename = box(frame_lanemail, "txtprofilename", "emailprofile");
    row(frame_lanemail, 2, lbl_profilename, "lbl_profilename", "Profile Name :", txtprofilename);
    txtivr = box(frame_lanemail, "txtivr", "ivrprofile");
    row(frame_lanemail, 3, lblivr, "lblivr", "IVR Profile :", txtivr);

    txtpop3host = box(framepop3, "txtpop3host", "pop3hostname");
    row(framepop3, 0, lblhostname, "lblhostname", "POP3 Server:", txtpop3host);
    txtpop3acctname = box(framepop3, "txtpop3acctname", "pop3username");
    row(framepop3, 1, lblacctname, "lblacctname", "User Name :", txtpop3acctname);
    emailname = box(framepop3, "emailname", "pop3address");
    row(framepop3, 2, Label10, "Label10", "Email address :", emailname);
    txtsmtpserver = box(framepop3, "txtsmtpserver", "SMTPhostname");
    row(framepop3, 3, Label2, "Label2", "SMTP Server :", txtsmtpserver);

    for (auto [label, b] : {std::pair{lblmailboxname, txtmailboxname},
                            {lbl_profilename, txtprofilename},
                            {lblhostname, txtpop3host},
                            {lblacctname, txtpop3acctname},
                            {Label10, emailname},
                            {Label2, txtsmtpserver}})
        set_box(label, b, true);
    // The IVR box stays off until emailcombo_Click meets a package that uses it.
    set_box(lblivr, txtivr, false);

    // This comes before toggled is connected, so Option2_Click does not run and the two groups are
    // set by hand below.
    Option2->setChecked(true);
    frame_lanemail->setEnabled(true);
    framepop3->setEnabled(false);

    emailcombo->setFocus(); // dial-up is chosen: the package comes first
    connect(emailcombo, &QComboBox::currentIndexChanged, this, [this] { emailcombo_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
}

void velk3::Form_Load() {
    InstallPage::Form_Load();
    load_step(label_load, [&] {
        // The internet-mail system stands for the 24-hour connection: the list's third entry.
        packages_ = store::mail_systems(*basCommon::app_db);
        // The removal goes by position. Entries A, B, C, D become A, B, D, and since the combo is
        // filled from the shortened vector, index 2 means D in both.
        if (packages_.size() >= 3) packages_.erase(packages_.begin() + 2);
        // Filling the list chooses nothing: the page opens with no package chosen.
        const QSignalBlocker quiet(emailcombo);
        for (const store::MailSystem& p : packages_)
            emailcombo->addItem(p.description, QVariant::fromValue(p.id));
        // Qt can make the first item added to an empty combo current, hence the step back to -1;
        // the blocker keeps both changes from reaching emailcombo_Click.
        emailcombo->setCurrentIndex(-1);
        emailcombo->clearEditText();
    });
    // As a step of its own, this still opens the user's row when the package list could not be
    // read.
    load_step(label_load, [&] { open_user_row(Data1); });
}

// Null means there is no valid choice. Otherwise the pointer leads into packages_ and holds only
// while that vector stays unchanged.
const store::MailSystem* velk3::chosen_package() const {
    const int i = emailcombo->currentIndex();
    if (i < 0 || i >= int(packages_.size())) return nullptr;
    // Text typed into the box is not a choice from the list.
    if (emailcombo->currentText() != emailcombo->itemText(i)) return nullptr;
    return &packages_[std::size_t(i)];
}

// The package is found by the ID kept with the item, not by its position. If none matches, or
// mail_system_boxes has no answer for it, the boxes keep their state.
void velk3::emailcombo_Click() {
    const int i = emailcombo->currentIndex();
    if (i < 0 || i >= int(packages_.size())) return;
    const qint64 id = emailcombo->itemData(i).toLongLong();
    const store::MailSystem* package = nullptr;
    for (const store::MailSystem& p : packages_)
        if (p.id == id) package = &p;
    if (!package) return;
    const auto boxes = store::mail_system_boxes(*package);
    if (!boxes) return;
    set_box(lblmailboxname, txtmailboxname, boxes->mailbox);
    set_box(lbl_profilename, txtprofilename, boxes->profile);
    set_box(lblivr, txtivr, boxes->ivr);
    framepop3->setEnabled(boxes->internet);
    set_box(lblhostname, txtpop3host, boxes->internet);
    set_box(lblacctname, txtpop3acctname, boxes->internet);
    set_box(Label10, emailname, boxes->internet);
    set_box(Label2, txtsmtpserver, boxes->internet);
}

void velk3::Option2_Click() {
    // The group is enabled first, because a disabled widget cannot take the focus.
    frame_lanemail->setEnabled(true);
    framepop3->setEnabled(false);
    emailcombo->setFocus();
}

void velk3::Option1_Click() {
    frame_lanemail->setEnabled(false);
    framepop3->setEnabled(true);
    txtpop3host->setFocus();
}

void velk3::nextbutton_Click() {
    // The starting values stand for the 24-hour connection: service 3 and page velk4. A dial-up
    // choice replaces both further down.
    qint64 service = internet_mail;
    QString next = QStringLiteral("velk4");
    if (Option2->isChecked()) {
        const store::MailSystem* package = chosen_package();
        if (!package) {
            ui::msg_box("You must select an email package from the list.");
            return;
        }
        // The boxes the package needs must be filled (a profile system needs no mailbox name).
        const auto boxes = store::mail_system_boxes(*package);
        // A profile package must have its profile name and then its IVR profile; the mailbox name
        // is tested only for a package without a profile. If boxes is empty, none of these tests
        // applies.
        if (boxes && boxes->profile) {
            if (txtprofilename->text().isEmpty())
                return refuse("You must enter your Profile Name.", txtprofilename);
            if (txtivr->text().isEmpty())
                return refuse("You must enter your IVR Profile Name.  If you have not yet created "
                              "an IVR Profile, please refer to the online help file by pressing "
                              "F1 now.",
                              txtivr);
        } else if (boxes && boxes->mailbox && txtmailboxname->text().isEmpty()) {
            return refuse("You must enter your Microsoft Mail mailbox name.", txtmailboxname);
        }
        service = package->id;
        next = QStringLiteral("velk7");
    } else {
        if (emailname->text().isEmpty()) {
            return refuse("You must enter your internet email address.", emailname);
        }
        if (txtpop3host->text().isEmpty()) {
            return refuse(
                "You must enter the name of your POP3 host machine (ie mail.example.com).",
                txtpop3host);
        }
        // The server is tested before the account because this message quotes it: mail.example.com
        // appears as MAIL.EXAMPLE.COM. An empty SMTP server is not refused.
        if (txtpop3acctname->text().isEmpty()) {
            return refuse("You must enter the name of your POP3 account on " +
                              txtpop3host->text().toUpper() + ".",
                          txtpop3acctname);
        }
    }
    // The service number is passed beside the bound boxes because no box holds it.
    if (!store_row(Data1, label_ok, {{"emailserviceid", service}})) return;
    setCursor(Qt::WaitCursor);
    forms::close_form(this);
    // The page is fetched by name because it is chosen at run time. next is a local string, so
    // closing this page does not affect it.
    ui::show_modal(forms::get(next));
}
