#include "startup/frmpassword.h"
#include "pictures/shapes.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/mainwindowface.h"
#include "store/datasource.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// Shared by pagerok_Click and store, so failures of either are logged under one label.
const QString label_ok = QStringLiteral("frmpassword_pagerok_click");

// A max_length of 0 sets no limit of its own; the e-mail boxes use that, the PIN boxes pass 4.
QLineEdit* masked_box(QWidget* parent, const char* name, int max_length = 0) {
    auto* box = named(new QLineEdit(parent), name);
    ui::mask_secret(box);
    if (max_length > 0) box->setMaxLength(max_length);
    return box;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, QLineEdit* buddy) {
    auto* label = named(new QLabel(text, parent), name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The two parts' pictures, drawn here like the program's other pictures: an envelope with a
// key for the e-mail password, a telephone keypad for the PIN.
QPixmap part_picture(bool keypad, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 1.5));
    if (keypad) {
        p.setBrush(QColor(225, 225, 235));
        p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
        p.setBrush(QColor(40, 70, 160));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawEllipse(QRectF(9.5 + col * 5, 6 + row * 6, 3.5, 3.5));
    } else {
        pictures::envelope(p, QRectF(2, 7, 24, 17), QColor(250, 245, 220));
        p.setPen(QPen(QColor(190, 140, 20), 2.5));
        p.drawEllipse(QRectF(20, 17, 7, 7));
        p.drawLine(QPointF(25, 23), QPointF(30, 29));
        p.drawLine(QPointF(28, 27), QPointF(26.5, 28.5));
    }
    return pm;
}

// Accepts one to four ASCII digits: "0042" and "7" pass, while "", "12345" and "1a" do not.
// Comparing with '0' and '9' also keeps out digits of other scripts.
bool valid_pin(const QString& pin) {
    if (pin.isEmpty() || pin.size() > 4) return false;
    for (QChar c : pin)
        if (c < '0' || c > '9') return false;
    return true;
}

frmpassword::frmpassword() {
    setAttribute(Qt::WA_DeleteOnClose);
    // With CustomizeWindowHint and no close button hint, the title bar has no close box.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle("Passwords");
    // The design's 8-point type: the captions fit their places at that size.
    QFont design = font();
    design.setPointSize(8);
    setFont(design);

    Frame1 = named(new QGroupBox(this), "Frame1");
    ui::place_twips(Frame1, 120, 120, 3015, 2295);
    Image1 = named(new QLabel(Frame1), "Image1");
    Label1 = named(new QLabel("Enter your CURRENT Email password", Frame1), "Label1");
    Label1->setStyleSheet("color: red; font-weight: bold;");
    Text6 = masked_box(Frame1, "Text6");
    Text3 = masked_box(Frame1, "Text3");
    Text4 = masked_box(Frame1, "Text4");
    Label8 = caption(Frame1, "Label8", "Current password:", Text6);
    Label7 = caption(Frame1, "Label7", "New password:", Text3);
    Label6 = caption(Frame1, "Label6", "Verification:", Text4);

    Frame2 = named(new QGroupBox(this), "Frame2");
    ui::place_twips(Frame2, 3240, 120, 3015, 2295);
    Image2 = named(new QLabel(Frame2), "Image2");
    Label2 = named(new QLabel("Notavo! password", Frame2), "Label2");
    Label2->setStyleSheet("color: blue; font-weight: bold;");
    Text5 = masked_box(Frame2, "Text5", 4);
    Text1 = masked_box(Frame2, "Text1", 4);
    Text2 = masked_box(Frame2, "Text2", 4);
    Label5 = caption(Frame2, "Label5", "Current password:", Text5);
    Label3 = caption(Frame2, "Label3", "New password:", Text1);
    Label4 = caption(Frame2, "Label4", "Verification:", Text2);

    // Both parts share one arrangement inside their frames.
    for (auto [picture, heading, labels, boxes] :
         {std::tuple{Image1, Label1, std::array{Label8, Label7, Label6},
                     std::array{Text6, Text3, Text4}},
          std::tuple{Image2, Label2, std::array{Label5, Label3, Label4},
                     std::array{Text5, Text1, Text2}}}) {
        ui::place_twips(picture, 120, 180, 480, 480);
        // The picture is drawn at the label's height, so the label has to be placed first.
        picture->setPixmap(part_picture(picture == Image2, picture->height()));
        heading->setWordWrap(true);
        ui::place_twips(heading, 660, 180, 2235, 480);
        for (int i = 0; i < 3; ++i) {
            // Rows are 480 twips apart: the boxes start at 690, 1170 and 1650, and the last ends
            // at 1980, within the frame's 2295.
            ui::place_twips(labels[i], 120, 720 + i * 480, 1500, 300);
            ui::place_twips(boxes[i], 1650, 690 + i * 480, 1245, 330);
        }
    }

    pagerok = named(new QPushButton("&OK", this), "pagerok");
    pagerok->setDefault(true);
    ui::place_twips(pagerok, 5160, 2520, 1095, 375);
    Data1 = new DataSource(this);
    Data1->setObjectName("Data1");
    ui::fix_size(this, ui::twips_to_px(6405), ui::twips_to_px(2955));
    connect(pagerok, &QPushButton::clicked, this, &frmpassword::pagerok_Click);
}

// Escape and a close request both arrive here and are ignored until a failure has been told, so
// normally the dialog is left only through OK.
void frmpassword::reject() {
    if (failure_told_) QDialog::reject();
}

void frmpassword::tell_failure() {
    ui::msg_box("The password could not be saved.  Nothing was changed; please try again.",
                QMessageBox::Ok, QMessageBox::Warning);
    failure_told_ = true;
}

void frmpassword::Form_Load() {
    Trap trap("frmpassword_form_load ");
    trap([&] {
        if (User::product_no == 300)
            Label2->setText("Notavo! Password");
        else if (User::product_no == 310)
            Label2->setText("Talkpath Password");
        else
            Label2->setText("Notavo! password");
    });
    trap([&] {
        if (auto* main = MainWindowFace::if_loaded()) main->place_dialog(this, 500, 300);
    });
    trap([&] {
        if (User::email_pwd_only) {
            User::email_pwd_only = false;
            email_only_ = true;
            Frame2->hide();
            ui::fix_size(this, ui::twips_to_px(3300), ui::twips_to_px(2955));
            ui::place_twips(pagerok, 2040, 2520, 1095, 375);
        }
    });
    trap([&] {
        Data1->DatabaseName = User::data_path;
        Data1->RecordSource = "select * from people where id = ?";
        Data1->Parameters = {User::cur_user_id};
        Data1->refresh();
        const QVariant service = Data1->recordset().field("emailserviceid");
        email_field_ = service.isValid() && service.toInt() == 3 ? "pop3password" : "emailpwd";
    });
}

bool frmpassword::store(const QStringList& fields, const QString& value) {
    // A store that fails is said so, and the dialog stays open: nothing was changed.
    const bool stored = Trap(label_ok)([&] {
        Recordset& rs = Data1->recordset();
        rs.edit();
        for (const auto& f : fields)
            rs.set(f, value);
        rs.update_or_cancel();
    });
    if (!stored) tell_failure();
    return stored;
}

void frmpassword::pagerok_Click() {
    // After a told failure, OK just closes the dialog as rejected, without reading or writing the
    // row.
    if (failure_told_) {
        QDialog::reject();
        return;
    }
    Trap trap(label_ok);
    QString stored_pin, stored_email;
    // A failed read must stop here: the strings would stay empty, and the checks below take an
    // empty stored value to mean that no password has been set yet.
    if (!trap([&] {
            Recordset& rs = Data1->recordset();
            stored_pin = rs.text("password");
            stored_email = rs.text(email_field_);
        })) {
        tell_failure();
        return;
    }

    // An empty new PIN means "keep the stored one", so it is refused only when none is stored.
    // With the e-mail part alone, the hidden PIN boxes are left out of the checks.
    if (!email_only_ && Text1->text().isEmpty() && stored_pin.isEmpty()) {
        ui::msg_box("You must enter an Notavo! Password");
        Text1->setFocus();
        return;
    }
    // The same rule for the e-mail password, applied before anything is saved.
    if (Text3->text().isEmpty() && stored_email.isEmpty()) {
        ui::msg_box("You must enter the password you are using for your email system.");
        Text3->setFocus();
        return;
    }
    if (!email_only_ && !Text1->text().isEmpty()) {
        // The box already stops at four characters, so what this turns away is anything that is
        // not a digit.
        if (!valid_pin(Text1->text())) {
            ui::msg_box("The password must be a numeric only.");
            Text1->setFocus();
            return;
        }
        if (Text2->text() != Text1->text()) {
            ui::msg_box("Notavo passwords did not match; please try again", QMessageBox::Ok,
                        QMessageBox::Warning);
            Text2->clear();
            Text1->clear();
            Text1->setFocus();
            return;
        }
        // For a first PIN the stored one is empty, so the current password box has to be empty as
        // well.
        if (Text5->text() != stored_pin) {
            ui::msg_box("The current password you entered is not correct.  Please try again.");
            Text5->clear();
            Text1->clear();
            Text2->clear();
            Text5->setFocus();
            return;
        }
        // store has already told the user about a failure; returning keeps the dialog open.
        if (!store({"password"}, Text1->text())) return;
        ui::msg_box("Notavo! password successfully changed.  Please remember the new password, as "
                    "you will need it when calling Notavo! and when using this application.");
        accept();
        return;
    }
    if (!Text3->text().isEmpty()) {
        if (Text4->text() != Text3->text()) {
            ui::msg_box("Email passwords did not match; please try again", QMessageBox::Ok,
                        QMessageBox::Warning);
            Text3->clear();
            Text4->clear();
            Text3->setFocus();
            return;
        }
        // stored_email comes from the column chosen in Form_Load, so with service 3 this compares
        // against pop3password.
        if (Text6->text() != stored_email) {
            ui::msg_box(
                "The current email password you entered is not correct.  Please try again.");
            Text6->clear();
            Text3->clear();
            Text4->clear();
            Text6->setFocus();
            return;
        }
        // A notice with no way to decline: the save follows whatever closes the box.
        ui::msg_box("IMPORTANT NOTE ABOUT CHANGING YOUR EMAIL PASSWORD:  Changing your Email "
                    "password within Notavo! does NOT change your email password within your "
                    "Email system.  You should only change your Email password within Notavo! "
                    "after you have done so in your Email package.");
        // Both columns get the new value, so it holds whichever of them emailserviceid selects at
        // the next opening.
        if (!store({"emailpwd", "pop3password"}, Text3->text())) return;
        ui::msg_box("Email password successfully updates.");
        accept();
        return;
    }
    // Reached when no new password was typed and the needed ones are already stored: the dialog
    // closes as accepted and writes nothing.
    accept();
}
