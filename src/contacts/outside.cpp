/*
 * Runs the dialog that adds one entry to the current user's address book. Form_Load fills the name
 * box from the people table; picking a name there puts that user's ID in the ID box and locks it
 * until the name text changes. OK checks name and ID against the stored tables, gathers the fields
 * to copy, appends one PeopleList row, tells the main window and closes. Database work runs inside
 * trap steps, and the flags of the duplicate checks start at the refusing value, so a failed read
 * stops the entry instead of letting a duplicate through.
 */
#include "contacts/outside.h"
#include "pictures/devicepictures.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/mainwindowface.h"
#include "store/convert.h"
#include "store/datasource.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Typing stops at five characters; a user's ID put in by code may be longer and shows whole.
constexpr int TypedIdLength = 5;

// The id may be used only when count is 1: at 0 it is empty, and at 2 or more it is merely the
// first matching row's.
struct UserMatch {
    int count = 0;
    QString id;
};

} // namespace

// Builds and wires the widgets without reading a table; that waits for Form_Load. The widgets are
// children of the dialog and go with it, which WA_DeleteOnClose makes happen once it is closed.
outside::outside() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Add Names to Address Book");
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    QFont bold = font();
    bold.setFamily("MS Sans Serif");
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);

    Image1 = named(new QLabel(this), "Image1");
    Image1->setPixmap(devicepictures::address_book_picture(ui::twips_to_px(480)));
    ui::place_twips(Image1, 120, 0, 480, 480);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    ui::place_twips(Label1, 1320, 240, 3735, 615);
    Label3 = named(new QLabel("Name : ", this), "Label3");
    ui::place_twips(Label3, 600, 1080, 735, 255);
    txtinetname = named(new QComboBox(this), "txtinetname");
    // What is typed is the name; it never joins the list of users.
    ui::plain_combo(txtinetname);
    txtinetname->setMaxVisibleItems(12);
    ui::place_twips(txtinetname, 1320, 1080, 3870, 315);
    // The placed height of 315 twips is 21 pixels at 96 dpi, which can be less than the style
    // needs for a combo box, so the height grows to the size hint while the width stays.
    txtinetname->resize(txtinetname->width(),
                        std::max(txtinetname->height(), txtinetname->sizeHint().height()));
    Label3->setBuddy(txtinetname);
    Label2 = named(new QLabel("ID :", this), "Label2");
    ui::place_twips(Label2, 840, 1560, 375, 255);
    id = named(new QLineEdit(this), "id");
    id->setMaxLength(TypedIdLength);
    ui::place_twips(id, 1320, 1560, 735, 285);
    Label2->setBuddy(id);
    okbutton = named(new QPushButton("&OK", this), "okbutton");
    ui::place_twips(okbutton, 3120, 1920, 975, 375);
    cancelbutton = named(new QPushButton("&Cancel", this), "cancelbutton");
    ui::place_twips(cancelbutton, 4200, 1920, 975, 375);
    defbutton = named(ui::hidden_default_button(this, "OK"), "defbutton");
    // An auto-default button becomes the default when it has the focus. With that off for both
    // visible buttons, Enter keeps going to the hidden default button, which does what OK does.
    okbutton->setAutoDefault(false);
    cancelbutton->setAutoDefault(false);
    datpeople = named(new DataSource(this), "datpeople");
    netuserdata = named(new DataSource(this), "netuserdata");

    ui::set_geometry_twips(this, 0, 0, 5325, 2385);
    ui::fix_size(this);

    // Qt emits activated only for a choice made by the user, so filling the list in Form_Load
    // looks up nobody. editTextChanged also fires for changes made by code, and txtinetname_Change
    // has to bear that.
    connect(txtinetname, &QComboBox::activated, this, [this] { txtinetname_Click(); });
    connect(txtinetname, &QComboBox::editTextChanged, this, [this] { txtinetname_Change(); });
    connect(okbutton, &QPushButton::clicked, this, &outside::okbutton_Click);
    connect(defbutton, &QPushButton::clicked, this, &outside::defbutton_Click);
    connect(cancelbutton, &QPushButton::clicked, this, &outside::cancelbutton_Click);
}

// Each step has its own trap, so that a failure in one, such as an unreadable people table, still
// leaves the others to run.
void outside::Form_Load() {
    Trap trap("outside_form_load ");
    trap([&] {
        Label1->setText("Please enter the name of the person or organization you would like to "
                        "add to your Notavo! Personal Address Book:");
    });
    trap([&] {
        if (auto* main = MainWindowFace::if_loaded()) main->place_dialog(this, 500, 300);
    });
    trap([&] {
        datpeople->DatabaseName = User::data_path;
        // The names alone: a user's other fields are read when a name is looked up.
        datpeople->RecordSource = "select description from people order by rowid";
        datpeople->refresh();
        QStringList names;
        for (Recordset& rs = datpeople->recordset(); !rs.at_end(); rs.move_next())
            names << rs.text("description");
        txtinetname->addItems(names);
        // Adding items to an empty combo box selects the first one, so index and text are reset to
        // let the dialog open with no name chosen.
        txtinetname->setCurrentIndex(-1);
        txtinetname->setEditText(QString());
    });
    trap([&] {
        netuserdata->DatabaseName = User::data_path;
        netuserdata->RecordSource = "PeopleList";
        netuserdata->refresh();
    });
}

// The users whose name is the text, without regard to case: how many, and the id of the
// first one.
static UserMatch users_named(DataSource* people, const QString& name) {
    // This points datpeople at the whole table instead of the names alone. The drop-down is not
    // affected, because Form_Load copied the names into it.
    UserMatch match;
    people->DatabaseName = User::data_path;
    people->RecordSource = "People";
    people->refresh();
    for (Recordset& rs = people->recordset(); !rs.at_end(); rs.move_next()) {
        if (!text::same(rs.text("description"), name)) continue;
        // The count goes on rising after the first match, so that the caller can tell a unique
        // name from a shared one.
        if (match.count++ == 0) match.id = rs.text("id");
    }
    return match;
}

// Locks the ID box only for a name that exactly one user has. With two users called "Ann" the
// count is 2, so the box is emptied and left open for typing. A failed lookup leaves the count at
// 0 and ends the same way.
void outside::txtinetname_Click() {
    Trap trap("outside_txtinetname_click ");
    const QString name = txtinetname->currentText();
    UserMatch match;
    trap([&] { match = users_named(datpeople, name); });
    if (match.count == 1) {
        picked_name_ = name;
        // The limit must be raised before the text is set, since a line edit cuts text to its
        // maximum length: an ID of seven characters needs a limit of 7, while "12" keeps the limit
        // of 5.
        id->setMaxLength(std::max(TypedIdLength, int(match.id.size())));
        id->setText(match.id);
        id->setEnabled(false);
    } else {
        // No user's ID is kept with another name.
        picked_name_.clear();
        id->clear();
        id->setMaxLength(TypedIdLength);
        id->setEnabled(true);
    }
}

// Releases a locked ID as soon as the text differs from the picked name, even by case: changing
// "Ann" to "Anne" empties and unlocks the box. While nothing is locked it returns at once, so a
// typed ID survives further edits of the name.
void outside::txtinetname_Change() {
    if (picked_name_.isEmpty() || txtinetname->currentText() == picked_name_) return;
    picked_name_.clear();
    id->clear();
    id->setMaxLength(TypedIdLength);
    id->setEnabled(true);
}

void outside::defbutton_Click() {
    okbutton_Click();
}

// The checks run from the cheapest to those that read tables, and nothing is written until all
// have passed. An empty name counts as having nothing to add and just closes the dialog.
void outside::okbutton_Click() {
    Trap trap("outside_okbutton_click ");
    const QString name = txtinetname->currentText();
    if (name.isEmpty()) {
        closing_steps();
        return;
    }
    if (id->text().isEmpty()) {
        ui::msg_box("You must enter a numeric ID.");
        // A picked user whose stored ID is empty leaves the box both empty and locked; without
        // unlocking it here, no ID could be typed.
        id->setEnabled(true);
        id->setFocus();
        return;
    }
    if (!basCommon::is_numeric(id->text())) {
        ui::msg_box("The ID number must be numeric only.");
        id->setFocus();
        return;
    }
    // Against the book as stored; a book that cannot be read counts as holding the name.
    bool name_used = true;
    trap([&] {
        Recordset rs(User::data_path, "select * from peoplelist where peopleid = ?",
                     {User::cur_user_id});
        bool found = false;
        // Names are compared in code rather than in the query, so that "ann" collides with "Ann"
        // by the same rule as in the user lookup.
        for (; !rs.at_end() && !found; rs.move_next())
            found = text::same(rs.text("listname"), name);
        name_used = found;
    });
    if (name_used) {
        ui::msg_box("This name is already being used.");
        txtinetname->setFocus();
        return;
    }
    const bool dornet = User::edition == "dornet";
    // A locked box holds the ID of an existing user, which this check would always find in people
    // and refuse. Only an ID open to typing has to be new there.
    if (dornet && id->isEnabled()) {
        bool taken = true;
        trap([&] {
            Recordset rs(User::data_path, "select * from people where id = ?", {id->text()});
            taken = rs.count() > 0;
        });
        if (taken) {
            ui::msg_box(
                "That ID is already being used.  Please enter a different ID for this user.");
            return;
        }
    }

    // The Dornet copy: the fields of the one user with the entry's name.
    QString entry_id = id->text();
    // Stays empty unless exactly one user matches, and then the new row gets just its name, owner
    // and number.
    std::vector<std::pair<const char*, QVariant>> copied;
    if (dornet) {
        trap([&] {
            Recordset rs(User::data_path, "People");
            int count = 0;
            for (; !rs.at_end(); rs.move_next()) {
                if (!text::same(rs.text("description"), name)) continue;
                // A second match settles that the name is not unique, so the scan stops with count
                // at 2 and the first user's values are dropped below.
                if (++count > 1) break;
                entry_id = rs.text("id");
                copied = {{"emailaddress", rs.field("emailname")},
                          {"faxnumber", rs.field("fax")},
                          {"pagerserviceid", rs.field("pagerserviceid")},
                          {"pagertype", rs.is_null("pagertype")
                                            ? QVariant()
                                            : QVariant(store::text_of(rs.field("pagertype")))},
                          {"pagernumber", rs.field("pagernumber")},
                          {"msglength", rs.field("msglength")},
                          {"numberalert", rs.field("numberalert")},
                          {"phonenumber", rs.field("phone")}};
            }
            // With two matches entry_id already holds the first user's ID, so the typed one is put
            // back along with emptying the copied fields.
            if (count != 1) {
                entry_id = id->text();
                copied.clear();
            }
        });
    }

    // Tests entry_id, not the box, because the copy above may have replaced what was typed. Only
    // the current user's entries count; another user's book may hold the same number.
    bool id_used = true;
    trap([&] {
        Recordset rs(User::data_path,
                     "select * from peoplelist where peopleid = ? and listnumber = ?",
                     {User::cur_user_id, entry_id});
        id_used = rs.count() > 0;
    });
    if (id_used) {
        ui::msg_box(
            "That ID is already being used in your address book.  Please enter a different ID.");
        id->setFocus();
        return;
    }

    // The row is stored whole before the main window lists it; a failure keeps the dialog
    // open with what was typed.
    qint64 rowid = 0;
    const bool stored = trap([&] {
        netuserdata->DatabaseName = User::data_path;
        netuserdata->RecordSource = "PeopleList";
        Recordset& rs = netuserdata->recordset();
        rs.add_new();
        rs.set("listname", name);
        rs.set("peopleid", User::cur_user_id);
        rs.set("listnumber", entry_id);
        for (const auto& [field, value] : copied)
            rs.set(field, value);
        rs.update_or_cancel();
        // Read after the update, because the main window needs the id of the row just stored.
        rowid = rs.last_added_id();
    });
    if (!stored) {
        ui::tell_not_saved("change");
        return;
    }
    if (auto* main = MainWindowFace::if_loaded()) main->address_entry_added(rowid, name);
    forms::close_form(this);
}

// The main window is told after the close, and no member is used from then on, since the dialog
// may be deleted once closed.
void outside::closing_steps() {
    forms::close_form(this);
    if (auto* main = MainWindowFace::if_loaded()) main->address_dialog_closed();
}

void outside::cancelbutton_Click() {
    Trap trap("outside_cancelbutton_click ");
    trap([&] { forms::close_form(this); });
}
