/*
 * Checks, stores and shows one call subject of the current user. User::edit_call_subject decides
 * the mode: empty means a new row, any text means the row whose record id is in
 * User::edit_call_subject_row, so both are set before the dialog opens. okbutton_Click works in a
 * fixed order: it checks the two boxes, looks for duplicates, writes the row, then updates the
 * main window's grid and closes. A step that fails before the grid is reached leaves the dialog
 * open and the grid as it was. done() clears the mode for the next opening.
 */
#include "personal/frmcallsubjects.h"
#include "personal/setup.h"
#include "platform/closing.h"
#include "platform/named.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString label_ok = QStringLiteral("frmcallsubjects_okbutton_click ");
const QString users_rows = QStringLiteral("select * from peoplesubject where peopleid = ?");
// The placeholders are filled in order, the user's id first and the two-character ID second, as
// in_use passes them.
const QString by_id =
    QStringLiteral("select * from peoplesubject where peopleid = ? and listnumber = ?");
const QString by_record = QStringLiteral("select * from peoplesubject where rowid = ?");

} // namespace

// The window deletes itself on closing, so it has to be created with new and must not be used
// after that.
frmcallsubjects::frmcallsubjects() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Call Subjects");

    txtsubject = named(new QLineEdit(this), "txtsubject");
    Label1 = named(new QLabel("Subject", this), "Label1");
    Label1->setBuddy(txtsubject);
    ui::place_twips(Label1, 120, 120, 1215, 255);
    ui::place_twips(txtsubject, 120, 360, 3195, 315);

    txtid = named(new QLineEdit(this), "txtid");
    // The limit holds for typing and for setText alike. okbutton_Click pads a single character, so
    // what it stores has two.
    txtid->setMaxLength(2);
    Label2 = named(new QLabel("ID", this), "Label2");
    Label2->setBuddy(txtid);
    ui::place_twips(Label2, 120, 780, 495, 255);
    ui::place_twips(txtid, 120, 1020, 495, 315);

    okbutton = named(new QPushButton("&Add", this), "okbutton");
    ui::place_twips(okbutton, 1080, 1440, 1035, 375);
    cancelbutton = named(new QPushButton("&Cancel", this), "cancelbutton");
    ui::place_twips(cancelbutton, 2280, 1440, 1035, 375);
    Command1 = named(ui::hidden_default_button(this, "Add"), "Command1");
    // An auto-default button takes over as the default while it has the focus. With that switched
    // off, Command1 stays the button that Enter presses.
    okbutton->setAutoDefault(false);
    cancelbutton->setAutoDefault(false);

    datcallsubjects = named(new DataSource(this), "datcallsubjects");

    // 3555 by 2310 twips with its border and title bar.
    ui::fix_size(this, ui::twips_to_px(3435), ui::twips_to_px(1935));
    connect(okbutton, &QPushButton::clicked, this, &frmcallsubjects::okbutton_Click);
    connect(Command1, &QPushButton::clicked, this, &frmcallsubjects::Command1_Click);
    connect(cancelbutton, &QPushButton::clicked, this, &frmcallsubjects::cancelbutton_Click);
}

bool frmcallsubjects::editing() const {
    return !User::edit_call_subject.isEmpty();
}

// Clears the mode held in User, so that the next opening adds unless a subject is named again.
// edit_call_subject_id keeps its old value; this class reads it only while editing() is true.
void frmcallsubjects::done(int result) {
    User::edit_call_subject.clear();
    User::edit_call_subject_row = 0;
    QDialog::done(result);
}

void frmcallsubjects::Form_Load() {
    Trap trap("frmcallsubjects_load ");
    trap([&] {
        if (setup* main = forms::if_loaded<setup>()) ui::place_at_offset(this, main, 500, 300);
    });
    trap([&] { datcallsubjects->DatabaseName = User::data_path; });
    if (editing()) {
        trap([&] {
            txtsubject->setText(User::edit_call_subject);
            txtid->setText(User::edit_call_subject_id);
        });
    }
}

void frmcallsubjects::okbutton_Click() {
    Trap trap(label_ok);
    auto refuse = [](const QString& message, QLineEdit* box) {
        ui::msg_box(message);
        box->setFocus();
    };
    if (txtsubject->text().isEmpty()) {
        refuse("You must enter a subject.", txtsubject);
        return;
    }
    if (txtid->text().isEmpty()) {
        refuse("You must enter an ID number to go with this subject.", txtid);
        return;
    }
    // A single character gets a leading zero: "7" becomes "07" and so meets an existing "07" in
    // the check below. The box is changed too, so a refusal shows the padded form.
    if (txtid->text().size() == 1) txtid->setText("0" + txtid->text());
    const QString subject = txtsubject->text();
    const QString id = txtid->text();
    const bool adding = !editing();

    // Whether one of the user's rows has the value; a check that cannot be made stores nothing.
    auto in_use = [&](const QString& query, const QString& value, bool& used) {
        // The return value tells whether the check could be made, and used tells what it found;
        // used counts only when the result is true.
        return trap([&] {
            datcallsubjects->RecordSource = query;
            datcallsubjects->Parameters = {User::cur_user_id, value};
            datcallsubjects->refresh();
            used = !datcallsubjects->recordset().at_end();
        });
    };
    auto not_saved = [] { ui::tell_not_saved("call subject"); };
    // Subjects are compared without regard to case here, beyond ASCII too; a row renamed only
    // in case meets itself and is refused.
    auto subject_in_use = [&](bool& used) {
        return trap([&] {
            used = false;
            // Reads the user's rows one by one and stops at the first match, because text::same
            // does the comparing and not the query.
            Recordset rs(User::data_path, users_rows, {User::cur_user_id});
            for (; !rs.at_end() && !used; rs.move_next())
                used = text::same(rs.text("subject"), subject);
        });
    };
    // While editing, an unchanged subject is not looked up: the row being edited would be found
    // and would block a change of the ID alone.
    if (adding || subject != User::edit_call_subject) {
        bool used = false;
        if (!subject_in_use(used)) {
            not_saved();
            return;
        }
        if (used) {
            refuse("That subject is already being used.", txtsubject);
            return;
        }
    }
    if (adding || (!User::edit_call_subject_id.isEmpty() && id != User::edit_call_subject_id)) {
        bool used = false;
        if (!in_use(by_id, id, used)) {
            not_saved();
            return;
        }
        if (used) {
            refuse("That ID is already being used.", txtid);
            return;
        }
    }

    qint64 record = User::edit_call_subject_row;
    // All the steps stand in one trap, so a failure at any of them leaves stored false and the
    // grid is not reached.
    const bool stored = trap([&] {
        // The row edited is the one the grid row keeps the record id of; adding opens on none.
        datcallsubjects->RecordSource = by_record;
        datcallsubjects->Parameters = {adding ? -1 : record};
        datcallsubjects->refresh();
        Recordset& rs = datcallsubjects->recordset();
        if (adding) {
            rs.add_new();
            rs.set("peopleid", User::cur_user_id);
        } else {
            // The row may be gone since the grid was filled. Throwing here reports the edit as not
            // saved instead of writing to no row.
            if (rs.at_end()) throw AppError(err::NoCurrentRecord, "No current record.");
            rs.edit();
        }
        rs.set("subject", subject);
        rs.set("listnumber", id);
        rs.update_or_cancel();
        // A new row has its record id only once it is stored; the grid item below needs it.
        if (adding) record = rs.last_added_id();
    });
    // The grid shows only what reached the data file; the dialog stays for another try.
    if (!stored) {
        not_saved();
        return;
    }

    if (setup* main = forms::if_loaded<setup>()) {
        QTableWidget* grid = main->Grid1;
        int row = grid->currentRow();
        if (adding) {
            trap([&] {
                grid->setRowCount(grid->rowCount() + 1);
                row = grid->rowCount() - 21;
            });
        }
        trap([&] {
            main->grid_set_current(row, 0);
            main->grid_select(row, 0, 1);
            auto* item = new QTableWidgetItem(subject);
            // setItem replaces the whole cell, its data included, so the record id has to be put
            // on the new item. Without it a later edit of this grid row could not find its record.
            item->setData(setup::RecordId, record);
            grid->setItem(row, 0, item);
            main->grid_set_current(row, 1);
            grid->setItem(row, 1, new QTableWidgetItem(id));
        });
    }
    trap([&] { datcallsubjects->close(); });
    forms::close_form(this);
}

void frmcallsubjects::Command1_Click() {
    okbutton_Click();
}

void frmcallsubjects::cancelbutton_Click() {
    Trap trap("frmcallsubjects_cancelbutton_click ");
    trap([&] { forms::close_form(this); });
}
