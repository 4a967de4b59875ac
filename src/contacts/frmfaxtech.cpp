#include "contacts/frmfaxtech.h"
#include "contacts/logsend.h"
#include "contacts/picturebutton.h"
#include "contacts/techsupportbox.h"
#include "pictures/devicepictures.h"
#include "platform/clock.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/recordset.h"
#include "store/systemrow.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString result_title = QStringLiteral("Notavo! Technical Support");
// Both a list entry and the text that combosubject_Click compares with, so the two must stay the
// same string.
const QString suggestion = QStringLiteral("Suggestion for Notavo!");

} // namespace

frmfaxtech::frmfaxtech() {
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed dialog without a caption.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);
    setWindowTitle("Technical Support Request");

    lbltitle = named(new QLabel(this), "lbltitle");
    QFont heading = font();
    heading.setPointSize(12);
    heading.setBold(true);
    lbltitle->setFont(heading);
    lbltitle->setAlignment(Qt::AlignCenter);
    ui::place_twips(lbltitle, 120, 120, 5295, 375);

    SSFrame1 = named(new QGroupBox("Information about yourself", this), "SSFrame1");
    ui::place_twips(SSFrame1, 120, 600, 5295, 2520);
    // The caption ends 60 twips before its field. For EXT, 3840 - 3360 - 60 leaves it 420 wide.
    auto row = [this](const char* caption, QWidget* field, double top, double left = 120,
                      double field_left = 1200, double width = 3975) {
        auto* label = new QLabel(caption, SSFrame1);
        label->setBuddy(field);
        ui::place_twips(label, left, top + 30, field_left - left - 60, 255);
        ui::place_twips(field, field_left, top, width, 285);
    };
    txtname = named(new QLineEdit(SSFrame1), "txtname");
    // Requests go out under the logged-in user's name alone.
    txtname->setReadOnly(true);
    row("From :", txtname, 300);
    combosubject = named(new QComboBox(SSFrame1), "combosubject");
    row("Subject :", combosubject, 660);
    // A combo box may need more height than the 285 twips that row() gave it, so the larger of the
    // two is taken; this has to follow row(), which sets the size.
    combosubject->resize(combosubject->width(),
                         std::max(combosubject->height(), combosubject->sizeHint().height()));
    txtcompany = named(new QLineEdit(SSFrame1), "txtcompany");
    row("Company :", txtcompany, 1020);
    txtphone = named(new QLineEdit(SSFrame1), "txtphone");
    row("Phone :", txtphone, 1380, 120, 1200, 2055);
    txtextension = named(new QLineEdit(SSFrame1), "txtextension");
    row("EXT :", txtextension, 1380, 3360, 3840, 1335);
    txtfax = named(new QLineEdit(SSFrame1), "txtfax");
    row("FAX :", txtfax, 1740);
    txtemail = named(new QLineEdit(SSFrame1), "txtemail");
    row("Email :", txtemail, 2100);

    Label1 = named(new QLabel(this), "Label1");
    ui::place_twips(Label1, 120, 3240, 5295, 255);
    txtdescription = named(new QPlainTextEdit(this), "txtdescription");
    // Tab leaves the box instead of typing a tab character.
    txtdescription->setTabChangesFocus(true);
    txtdescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::place_twips(txtdescription, 120, 3540, 5295, 1335);
    Label1->setBuddy(txtdescription);
    Label6 = named(new QLabel("FAX NUMBER:", this), "Label6");
    ui::place_twips(Label6, 120, 5040, 1260, 255);
    txtfaxnumber = named(new QLineEdit(this), "txtfaxnumber");
    ui::place_twips(txtfaxnumber, 1440, 5010, 2175, 285);
    Label6->setBuddy(txtfaxnumber);
    // Form_Load shows the fax number again in fax mode only.
    Label6->hide();
    txtfaxnumber->hide();

    // Both buttons are put on the same spot and start hidden; Form_Load shows the one for the
    // current mode.
    auto picture_button = [this](const char* name, const QPixmap& pm, const QString& what) {
        auto* b = contacts::picture_button(this, name, pm, what, 360);
        ui::place_twips(b, 3360, 5520, 855, 555);
        b->hide();
        return b;
    };
    faxsend = picture_button("faxsend", devicepictures::fax(), "Send by fax");
    emailsend = picture_button("emailsend", devicepictures::email(), "Send by e-mail");
    faxcancel = named(new QPushButton("&Cancel", this), "faxcancel");
    faxcancel->setAutoDefault(false);
    ui::place_twips(faxcancel, 4440, 5520, 975, 555);

    ui::set_geometry_twips(this, 0, 0, 5535, 6255);
    ui::fix_size(this);

    connect(combosubject, &QComboBox::currentIndexChanged, this, [this] { combosubject_Click(); });
    connect(faxsend, &QPushButton::clicked, this, &frmfaxtech::faxsend_Click);
    connect(emailsend, &QPushButton::clicked, this, &frmfaxtech::emailsend_Click);
    connect(faxcancel, &QPushButton::clicked, this, &frmfaxtech::faxcancel_Click);
}

void frmfaxtech::Form_Load() {
    Trap trap("frmfaxtech_load ");
    trap([&] { ui::centre_on_screen(this); });
    trap([&] {
        combosubject->addItems({"Technical Support", suggestion});
        combosubject->setCurrentIndex(0);
        // The handler is called outright because index 0 may be current already, in which case
        // setCurrentIndex sends no signal and Label1 would depend on an earlier one.
        combosubject_Click();
    });
    // Any value other than "fax" means e-mail.
    const bool fax_mode = User::support_mode == "fax";
    trap([&] {
        if (fax_mode) {
            Label6->show();
            txtfaxnumber->show();
            faxsend->show();
            lbltitle->setText("FAX support hotline");
        } else {
            // The description takes over the room of the hidden fax line: from 3540 it now ends at
            // 5355 instead of 4875, still above the buttons at 5520.
            txtdescription->resize(txtdescription->width(), ui::twips_to_px(1815));
            lbltitle->setText("Email support hotline");
            emailsend->show();
        }
    });
    trap([&] { txtname->setText(User::cur_user_name); });
    // In other editions the request depends on a person to be alerted, whose ID is in the system
    // row. If there is no such person, or in e-mail mode no address for them, the user is told and
    // the e-mail button goes off; the fax button is left alone.
    if (User::edition != "velk") {
        trap([&] {
            auto db = Database::open(User::data_path);
            const QString person = store::SystemRow::read(*db, "alertidname").toString();
            Recordset rs(db, "select * from people where id = ?", {person});
            if (!rs.has_current_row()) {
                ui::msg_box("Your system has not been set up to notify anyone in case of "
                            "problems.  Please see your administrator for assistance.");
                emailsend->setEnabled(false);
            } else if (!fax_mode && rs.text("pop3address").isEmpty() &&
                       rs.text("emailname").isEmpty()) {
                ui::msg_box("Your system does not contain the valid email address of a person "
                            "to be notified in case of problems.  Please see your administrator "
                            "for assistance.");
                emailsend->setEnabled(false);
            }
        });
    }
    // The sender's own row, by id: names may be shared.
    trap([&] {
        Recordset rs(User::data_path, "select * from people where id = ?", {User::cur_user_id});
        // Leaves this step alone; the steps after it still run.
        if (!rs.has_current_row()) return;
        const std::pair<const char*, QLineEdit*> fields[] = {{"phone", txtphone},
                                                             {"ext", txtextension},
                                                             {"emailname", txtemail},
                                                             {"fax", txtfax},
                                                             {"company", txtcompany}};
        for (const auto& [field, box] : fields) {
            const QString value = rs.text(field);
            if (!value.isEmpty()) box->setText(value);
        }
    });
    trap([&] { txtfaxnumber->setText(support::long_distance_fax_number()); });
    // No row goes out that the server could not address.
    trap([&] {
        // Like the tests above, this can switch the button off but not on again, so one failure is
        // enough whatever the order.
        if (support::suggestion_mailbox().isEmpty()) emailsend->setEnabled(false);
    });
}

void frmfaxtech::combosubject_Click() {
    Label1->setText(combosubject->currentText() == suggestion ? "Suggestion :"
                                                              : "Description of problem :");
}

// Returns at the first failed test. Company, extension and fax number may stay empty, and one of
// phone or e-mail is enough.
bool frmfaxtech::checks_pass() {
    auto refuse = [](const QString& text, QWidget* focus = nullptr) {
        ui::msg_box(text, QMessageBox::Ok, QMessageBox::Warning);
        if (focus) focus->setFocus();
        return false;
    };
    // No focus is given here, since the name box is read-only.
    if (txtname->text().isEmpty()) return refuse("You must enter your name in the FROM: field.");
    if (combosubject->currentText().isEmpty())
        return refuse("You must enter a subject for your message in the SUBJECT field.");
    if (txtphone->text().isEmpty() && txtemail->text().isEmpty())
        return refuse("You must enter a phone number or an email address.");
    if (txtdescription->toPlainText().isEmpty())
        return refuse("You must enter a description of your problem or suggestion.",
                      txtdescription);
    return true;
}

// The one path for both buttons; by_fax chooses the number checks, the kind of row and the
// wording.
void frmfaxtech::send(bool by_fax) {
    const QString label = by_fax ? "frmfaxtech_faxsend_load " : "frmfaxtech_emailsend_click ";
    if (!checks_pass()) return;
    if (by_fax) {
        // A number the user has emptied is filled in again first; the refusal below comes only if
        // there is none to fill in.
        if (txtfaxnumber->text().isEmpty())
            txtfaxnumber->setText(support::long_distance_fax_number());
        if (txtfaxnumber->text().isEmpty()) {
            ui::msg_box("You must enter a fax machine phone number.", QMessageBox::Ok,
                        QMessageBox::Warning);
            txtfaxnumber->setFocus();
            return;
        }
        bool known = false;
        // toInt sets known to false when the area code is not a number, and the question is then
        // skipped instead of comparing with 0.
        const int support_area = support::area_code().toInt(&known);
        if (known && User::sys_fax_area == support_area) {
            const auto answer = ui::msg_box(
                "Since you are located in the same area code as Orrindale Software, plese "
                "confirm the fax number as the correct format for you to send a fax to "
                "Corvale:   " +
                    txtfaxnumber->text(),
                QMessageBox::Yes | QMessageBox::No);
            // Yes queues the number just as it stands; anything else goes back to the box so that
            // it can be edited.
            if (answer != QMessageBox::Yes) {
                txtfaxnumber->setFocus();
                return;
            }
        }
    }
    // The row is queued whole or not at all; on failure the form keeps what was typed.
    try {
        // The company, phone, extension, fax and e-mail go into the message text together with the
        // description; name and subject stay separate.
        const logsend::Request request{txtname->text(), combosubject->currentText(),
                                       logsend::request_text(txtdescription->toPlainText(),
                                                             txtcompany->text(), txtphone->text(),
                                                             txtextension->text(), txtfax->text(),
                                                             txtemail->text())};
        const logsend::Row row =
            by_fax
                ? logsend::support_fax(request, support::recipient_name(), txtfaxnumber->text(),
                                       appclock::now())
                : logsend::support_email(request, support::suggestion_mailbox(), appclock::now());
        // Nothing has been stored before this call, so an exception while the row is being built
        // leaves the queue untouched.
        logsend::append(*Database::open(User::data_path), {row});
    } catch (const std::exception& e) {
        const ErrorInfo info = error_info(e);
        // The label tells in the log which of the two buttons was pressed.
        log_error(label, info.number, info.text);
        ui::msg_box(
            (by_fax ? "Error sending message.  Error #" : "Error sending message:  error #") +
                QString::number(info.number),
            QMessageBox::Ok, QMessageBox::NoIcon, result_title);
        return;
    }
    ui::msg_box(by_fax ? "Message sent successfully!"
                       : "Your message has been submitted.  In order for your request to go "
                         "through, your Notavo! server applicaion must be running.",
                QMessageBox::Ok, QMessageBox::NoIcon, result_title);
    // Reached only when the row was appended; the earlier returns leave the form open.
    forms::close_form(this);
}

void frmfaxtech::faxsend_Click() {
    send(true);
}

void frmfaxtech::emailsend_Click() {
    send(false);
}

void frmfaxtech::faxcancel_Click() {
    Trap trap("frmfaxtech_faxcancel_click ");
    trap([&] { forms::close_form(this); });
}
