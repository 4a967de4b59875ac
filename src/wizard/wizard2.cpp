#include "wizard/wizard2.h"
#include "platform/error.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/frmpassword.h"
#include "store/recordset.h"
#include <QLabel>
#include <QLineEdit>

namespace {

const QString user_row = QStringLiteral("select * from people where id = ?");

// The field that holds the e-mail password the user's own mail system uses.
QString email_field(const Recordset& rs) {
    // A service of 3 reads pop3password; another number, or none at all, reads emailpwd.
    const QVariant service = rs.field("emailserviceid");
    return service.isValid() && service.toInt() == 3 ? "pop3password" : "emailpwd";
}

} // namespace

wizard2::wizard2() : WizardPage(form_name()) {
    text("Label1",
         "Notavo! needs to know your email password in order to open your email and check for "
         "new messages. ",
         120, 120, 4815, 720, 9.75);
    // A limit of 0 means no maximum length and the wide box; the PIN boxes pass 4, which caps the
    // input and narrows the box.
    auto box = [this](const char* name, const char* label_name, const QString& caption, double top,
                      int limit) {
        auto* b = named(new QLineEdit(Frame1), name);
        ui::mask_secret(b);
        if (limit) b->setMaxLength(limit);
        ui::place_twips(b, 2160, top, limit ? 1095 : 2415, 315);
        QLabel* l = text(label_name, caption, 120, top + 30, 1995, 285, 8.25, true);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        l->setBuddy(b);
        return b;
    };
    ipasswordbox = box("ipasswordbox", "Label2", "Email password :", 960, 0);
    Text4 = box("Text4", "Label3", "Verify :", 1380, 0);
    text("Label4",
         "Your Notavo! password is used when you log in to the Notavo! Personal Setup, and when "
         "you call Notavo! from any touch tone phone.  Please enter the 4-digit numeric password "
         "you would like to use as your Notavo! password.",
         120, 1980, 4815, 1320, 9.75);
    Text1 = box("Text1", "Label5", "Notavo! Password :", 3420, 4);
    Text5 = box("Text5", "Label6", "Verify :", 3840, 4);
}

void wizard2::Form_Load() {
    WizardPage::Form_Load();
    // A row that cannot be read leaves the boxes empty; Next then says what is missing.
    try {
        show_stored();
    } catch (const std::exception&) {
    }
}

void wizard2::show_stored() {
    Recordset rs(User::data_path, user_row, {User::cur_user_id});
    // Without a row the boxes stay as they are.
    if (!rs.has_current_row()) return;
    // The user's own mail system's field: the other one may hold an old password.
    ipasswordbox->setText(rs.text(email_field(rs)));
    Text1->setText(rs.text("password"));
    // The second box of each pair is copied from the first, not read again, so the two are sure to
    // match.
    Text4->setText(ipasswordbox->text());
    Text5->setText(Text1->text());
}

bool wizard2::next_checks(QString&) {
    struct Check {
        bool fails;
        const char* message;
        const char* title;
        QLineEdit* focus;
    };
    const Check checks[] = {
        {Text4->text().isEmpty() && ipasswordbox->text().isEmpty(),
         "You must enter your email password.", "Enter Email Password", ipasswordbox},
        {Text1->text().isEmpty() && Text5->text().isEmpty(), "You must enter an Notavo! password.",
         "Enter Notavo! Password", Text1},
        {Text4->text() != ipasswordbox->text(),
         "Your email password verification and your email password do not match.  Please "
         "re-enter both items.",
         "Password error", ipasswordbox},
        {Text1->text() != Text5->text(),
         "Your Notavo! password verification and your Notavo! password do not match.  Please "
         "re-enter both items.",
         "Password error", Text1},
        {!valid_pin(Text1->text()), "Your Notavo! password must be a 4-digit numeric password.",
         "Password error", Text1},
    };
    for (const Check& c : checks) {
        if (!c.fails) continue;
        ui::msg_box(c.message, QMessageBox::Ok, QMessageBox::NoIcon, c.title);
        c.focus->setFocus();
        return false;
    }
    const bool stored = store_step("wizard2_nextbutton_click ", "password", [&] {
        Recordset rs(User::data_path, user_row, {User::cur_user_id});
        if (!rs.has_current_row())
            throw AppError(err::RecordDeleted, QStringLiteral("Record is deleted."));
        rs.edit();
        rs.set("emailpwd", ipasswordbox->text());
        rs.set("pop3password", ipasswordbox->text());
        rs.set("password", Text1->text());
        rs.update_or_cancel();
    }, "user");
    if (!stored) {
        try {
            show_stored();
        } catch (const std::exception&) {
        }
    }
    return stored;
}
