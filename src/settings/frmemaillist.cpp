/*
 * Shows the names held in the emailusers table and lets the user add and delete them. The list
 * dialog fills List1 from a timer tick, each entry carrying the rowid it was read with. Add opens
 * sysmail, which tests for a duplicate, inserts the row and hands the new name and rowid to the
 * open list. Delete removes the row by that rowid and restarts the timer, so the list is read from
 * the table again.
 */
#include "settings/frmemaillist.h"
#include "platform/closing.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "settings/dialogs.h"
#include "startup/basCommon.h"
#include "startup/mainwindowface.h"
#include "store/recordset.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int name_length = 255;

} // namespace

frmemaillist::frmemaillist() {
    settings::make_dialog(this, QString(), true);
    setWindowIcon(settings::picture(settings::Picture::Mail));
    Frame3D1 = named(new QGroupBox("Local Email list", this), "Frame3D1");
    ui::place_twips(Frame3D1, 60, 60, 3975, 3435);
    List1 = named(new QListWidget(Frame3D1), "List1");
    QFont bold = List1->font();
    bold.setBold(true);
    List1->setFont(bold);
    // Kept in name order by its adds (Qt's own sorting compares code points).
    List1->setSortingEnabled(false);
    List1->setUniformItemSizes(true);
    ui::place_twips(List1, 120, 300, 3735, 2535);
    Command3D2 = named(new QPushButton("&Add", Frame3D1), "Command3D2");
    ui::place_twips(Command3D2, 1560, 2940, 1095, 375);
    delname = named(new QPushButton("&Delete", Frame3D1), "delname");
    ui::place_twips(delname, 2760, 2940, 1095, 375);
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(1);
    // The fill runs from the event loop, not in the constructor. The handler stops the timer, so
    // each start gives one fill.
    Timer1->start();

    ui::fix_size(this, ui::twips_to_px(4095), ui::twips_to_px(3555));
    help::set_window_context(this, "user.hlp", 38000);
    connect(Timer1, &QTimer::timeout, this, &frmemaillist::Timer1_Timer);
    connect(Command3D2, &QPushButton::clicked, this, &frmemaillist::Command3D2_Click);
    connect(delname, &QPushButton::clicked, this, &frmemaillist::delname_Click);
}

void frmemaillist::Form_Load() {
    Trap trap("frmemaillist_form_load ");
    trap([&] { settings::place_by_admin(this); });
}

void frmemaillist::add_name(const QString& name, qint64 rowid) {
    // Built without a parent list, because passing List1 here would append the entry at the end
    // and leave insert_by_name no say in its place.
    auto* item = new QListWidgetItem(name.toUpper());
    item->setData(Qt::UserRole, rowid);
    text::insert_by_name(List1, item);
}

void frmemaillist::Timer1_Timer() {
    Trap trap("frmemaillist_timer1_timer ");
    // Emptied before the read, so a refill never doubles entries; if the query fails, the list
    // stays empty.
    List1->clear();
    trap([&] {
        // The trap inside the loop confines a failure to its own row, and the rows after it are
        // still read.
        Recordset rs(basCommon::app_db, "select rowid as row_id, description from emailusers");
        for (; !rs.at_end(); rs.move_next())
            trap([&] { add_name(rs.text("description"), rs.field("row_id").toLongLong()); });
    });
    // Without this the 1 ms timer would reload the list over and over and lose the selection each
    // time.
    Timer1->stop();
}

void frmemaillist::Command3D2_Click() {
    Trap trap("frmemaillist_command3d2_click ");
    // No refill follows, since sysmail puts the entry it stored into List1 itself.
    trap([&] { ui::show_modal(&forms::form<sysmail>()); });
}

void frmemaillist::delname_Click() {
    QListWidgetItem* item = List1->currentItem();
    // Qt can keep a current item that is no longer selected; Delete acts only on an entry the user
    // sees highlighted.
    if (!item || !item->isSelected()) return;
    // The row the entry was read from, not the first row of that name.
    const qint64 rowid = item->data(Qt::UserRole).toLongLong();
    const bool deleted = Trap("frmemaillist_delname_click ")(
        [&] { basCommon::app_db->exec("DELETE FROM emailusers WHERE rowid = ?", {rowid}); });
    if (!deleted) ui::tell_not_deleted("name");
    // Refilled after a failure too, so the list shows what the table holds either way.
    Timer1->start();
}

sysmail::sysmail() {
    settings::make_dialog(this, "System email address", true);
    Label1 = named(new QLabel("The name must be as it appears on an email from this person.", this),
                   "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    ui::place_twips(Label1, 120, 120, 4575, 480);
    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setMaxLength(name_length);
    ui::place_twips(Text1, 120, 720, 4575, 315);
    Label1->setBuddy(Text1);
    okbutton = named(new QPushButton("&OK", this), "okbutton");
    ui::place_twips(okbutton, 2400, 1200, 1095, 375);
    pagecancel = named(new QPushButton("&Cancel", this), "pagecancel");
    ui::place_twips(pagecancel, 3600, 1200, 1095, 375);
    okbutton->setDefault(true);
    ui::fix_size(this, ui::twips_to_px(4815), ui::twips_to_px(1695));
    connect(okbutton, &QPushButton::clicked, this, &sysmail::okbutton_Click);
    connect(pagecancel, &QPushButton::clicked, this, &sysmail::pagecancel_Click);
}

void sysmail::Form_Load() {
    Trap trap("sysmail_form_load ");
    // By the main window when it is open; it is never loaded just for its corner.
    trap([&] {
        // With neither window loaded the dialog stays where it is.
        if (auto* main = MainWindowFace::if_loaded())
            main->place_dialog(this, 500, 300);
        else if (auto* list = forms::if_loaded<frmemaillist>())
            ui::place_at_offset(this, list, 500, 300);
    });
}

void sysmail::okbutton_Click() {
    Text1->setText(Text1->text().toUpper());
    // Read back from the box because upper-casing can lengthen a name (one German sharp s becomes
    // SS) and Text1 cuts it at name_length; the name tested and stored is the one shown.
    const QString name = Text1->text();
    if (name.isEmpty()) {
        ui::msg_box("You must enter a name, or click CANCEL to close the dialog.");
        return;
    }
    // The duplicate test folds case beyond ASCII; it and the insert are one transaction.
    bool duplicate = false;
    qint64 rowid = 0;
    const bool stored = settings::store_or_tell("sysmail_okbutton_click ", "name", [&] {
        Database& db = *basCommon::app_db;
        Transaction transaction(db);
        Recordset rs(basCommon::app_db, "select description from emailusers");
        for (; !rs.at_end() && !duplicate; rs.move_next())
            duplicate = text::same(rs.text("description"), name);
        if (!duplicate) {
            db.exec("INSERT INTO emailusers (description) VALUES (?)", {name});
            // SQLite keeps this value per connection, so it is asked of the same db straight after
            // the insert.
            rowid = db.scalar("SELECT last_insert_rowid()").toLongLong();
        }
        // Reached for a duplicate as well, where it ends a transaction that wrote nothing.
        transaction.commit();
    });
    if (!stored) return;
    if (duplicate) {
        ui::msg_box("This person is already in the list!");
        Text1->setFocus();
        return;
    }
    // Only a stored, new name gets here, so rowid is set.
    if (auto* list = forms::if_loaded<frmemaillist>()) list->add_name(name, rowid);
    forms::close_form(this);
}

void sysmail::pagecancel_Click() {
    forms::close_form(this);
}
