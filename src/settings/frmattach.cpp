/*
 * Lists the stored extensions and changes them one at a time, storing each change at once.
 * frmattach holds the list and its deletion; frmext, opened modally from SSCommand4_Click(), adds
 * one entry and hands the new list to show_list() of the open frmattach. Both changes follow one
 * path: begin a transaction, read the field afresh, alter the entries, store them and commit. The
 * rows on screen are therefore only a picture of the last read, and OK has nothing left to save.
 */
#include "settings/frmattach.h"
#include "platform/closing.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "settings/attachlist.h"
#include "settings/dialogs.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/systemrow.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

const char* const list_field = "sysfaxattlist";

} // namespace

frmattach::frmattach() {
    settings::make_dialog(this, "Supported File Attachments", true);
    Frame1 = named(new QGroupBox("Supported File Extensions", this), "Frame1");
    ui::place_twips(Frame1, 120, 120, 3975, 2895);
    List1 = named(new QListWidget(Frame1), "List1");
    List1->setUniformItemSizes(true);
    ui::place_twips(List1, 120, 300, 2415, 2475);
    SSCommand4 = named(new QPushButton("&Add", Frame1), "SSCommand4");
    ui::place_twips(SSCommand4, 2640, 300, 1215, 375);
    SSCommand5 = named(new QPushButton("&Delete", Frame1), "SSCommand5");
    ui::place_twips(SSCommand5, 2640, 780, 1215, 375);
    okbutton = named(new QPushButton("&OK", this), "okbutton");
    ui::place_twips(okbutton, 3000, 3120, 1095, 375);
    okbutton->setDefault(true);
    // With auto-default on, a focused Add or Delete button would become the default and take Enter
    // from OK.
    SSCommand4->setAutoDefault(false);
    SSCommand5->setAutoDefault(false);
    Timer1 = named(new QTimer(this), "Timer1");
    // The list is read on the first tick, once the event loop runs, and not during construction. A
    // QTimer repeats, so Timer1_Timer() has to stop it.
    Timer1->setInterval(1);
    Timer1->start();

    ui::fix_size(this, ui::twips_to_px(4215), ui::twips_to_px(3615));
    help::set_window_context(this, "user.hlp", 39000);
    connect(Timer1, &QTimer::timeout, this, &frmattach::Timer1_Timer);
    connect(SSCommand4, &QPushButton::clicked, this, &frmattach::SSCommand4_Click);
    connect(SSCommand5, &QPushButton::clicked, this, &frmattach::SSCommand5_Click);
    connect(okbutton, &QPushButton::clicked, this, &frmattach::okbutton_Click);
}

void frmattach::reject() {
    // Escape and the close box end the same way as OK; there is nothing to cancel, as additions
    // and deletions are already stored.
    okbutton_Click();
}

void frmattach::Form_Load() {
    Trap trap("frmattach_form_load ");
    trap([&] { settings::place_by_admin(this); });
}

void frmattach::Timer1_Timer() {
    Trap trap("frmattach_timer1_timer ");
    List1->clear();
    trap([&] { show_list(store::SystemRow::read_bytes(*basCommon::app_db, list_field)); });
    // Outside the trap, so a failed read leaves an empty list and not a new attempt every
    // millisecond.
    Timer1->stop();
}

void frmattach::show_list(const QByteArray& stored) {
    List1->clear();
    for (const attachlist::Entry& entry : attachlist::entries(stored)) {
        auto* line = new QListWidgetItem(entry.shown);
        // Deletion compares these bytes and not the shown text, which can differ by blanks in a
        // last entry without ";".
        line->setData(Qt::UserRole, entry.bytes);
        List1->addItem(line);
    }
}

void frmattach::SSCommand4_Click() {
    Trap trap("frmattach_sscommand4_click ");
    trap([&] { ui::show_modal(&forms::form<frmext>()); });
}

void frmattach::SSCommand5_Click() {
    QListWidgetItem* item = List1->currentItem();
    if (!item || !item->isSelected()) return;
    // Copied now, because show_list() clears the list and destroys the item.
    const QByteArray entry = item->data(Qt::UserRole).toByteArray();
    const int place = List1->row(item);
    // The list as stored now, and its store, in one transaction: another workstation's change
    // in between is neither lost nor undone.
    bool found = false;
    QByteArray stored;
    const bool ok = Trap("frmattach_sscommand5_click ")([&] {
        Database& db = *basCommon::app_db;
        Transaction transaction(db);
        stored = store::SystemRow::read_bytes(db, list_field);
        std::vector<attachlist::Entry> entries = attachlist::entries(stored);
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->bytes != entry) continue;
            // Only the first equal entry goes: deleting ".doc" from ".doc;.xls;.doc;" leaves
            // ".xls;.doc;". erase() invalidates the iterators, so the loop has to end here.
            entries.erase(it);
            found = true;
            break;
        }
        if (found) {
            stored = attachlist::write(entries);
            store::SystemRow::store_bytes(db, list_field, stored);
        }
        transaction.commit();
    });
    if (!ok) {
        ui::tell_not_deleted("file extension");
        return;
    }
    // The list as it now is, with what other workstations changed meanwhile.
    show_list(stored);
    // An entry that is already gone from the store is no error: nothing is written, the list is
    // refreshed and no row is chosen.
    if (!found || List1->count() == 0) return;
    // The entry that moved up is selected: with three rows, deleting row 1 selects row 1 again,
    // while deleting row 2, the last, goes back to row 0.
    List1->setCurrentRow(place < List1->count() ? place : 0);
}

void frmattach::okbutton_Click() {
    forms::close_form(this);
}

frmext::frmext() {
    settings::make_dialog(this, "File Extension", false);
    Label1 = named(new QLabel(this), "Label1");
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    ui::place_twips(Label1, 120, 120, 4455, 960);
    Text1 = named(new QLineEdit(this), "Text1");
    ui::place_twips(Text1, 120, 1200, 1455, 315);
    Label1->setBuddy(Text1);
    pagerok = named(new QPushButton("&OK", this), "pagerok");
    ui::place_twips(pagerok, 2280, 1740, 1095, 375);
    cancelpager = named(new QPushButton("&Cancel", this), "cancelpager");
    ui::place_twips(cancelpager, 3480, 1740, 1095, 375);
    pagerok->setDefault(true);
    ui::fix_size(this, ui::twips_to_px(4695), ui::twips_to_px(2250));
    connect(pagerok, &QPushButton::clicked, this, &frmext::pagerok_Click);
    connect(cancelpager, &QPushButton::clicked, this, &frmext::cancelpager_Click);
}

void frmext::reject() {
    cancelpager_Click();
}

void frmext::Form_Load() {
    Trap trap("frmext_form_load ");
    trap([&] {
        const QString product = User::product_no == 310 ? "Talkpath" : "Notavo!";
        Label1->setText("Enter the new file extension.  In order for " + product +
                        " to support this file type, you must have the supporting application "
                        "installed on the " +
                        product + " server.");
    });
    trap([&] {
        if (auto* parent = forms::if_loaded<frmattach>()) ui::place_at_offset(this, parent, 500, 300);
    });
}

void frmext::pagerok_Click() {
    // An empty box closes the dialog as Cancel does, with nothing stored and no message.
    if (Text1->text().isEmpty()) {
        forms::close_form(this);
        return;
    }
    // "pdf" becomes ".pdf" and passes the length test; "docx" becomes ".docx", five characters,
    // and is refused. The dialog then stays open with the dotted text in the box.
    if (!Text1->text().startsWith('.')) Text1->setText('.' + Text1->text());
    const QString extension = Text1->text();
    if (const QString why = attachlist::refusal(extension); !why.isEmpty()) {
        ui::msg_box(why);
        return;
    }
    // The duplicate test and the append are one transaction.
    bool duplicate = false;
    QByteArray stored;
    const bool ok = settings::store_or_tell("frmext_pagerok_click ", "file extension", [&] {
        Database& db = *basCommon::app_db;
        Transaction transaction(db);
        std::vector<attachlist::Entry> entries =
            attachlist::entries(store::SystemRow::read_bytes(db, list_field));
        // The comparison is by exact bytes, so ".PDF" and ".pdf" are different entries.
        const QByteArray added = extension.toUtf8();
        for (const attachlist::Entry& entry : entries)
            duplicate = duplicate || entry.bytes == added;
        if (!duplicate) {
            entries.push_back({added, extension});
            stored = attachlist::write(entries);
            store::SystemRow::store_bytes(db, list_field, stored);
        }
        transaction.commit();
    });
    // store_or_tell() has already told the failure; the dialog stays open with the extension still
    // typed.
    if (!ok) return;
    if (duplicate) {
        ui::msg_box("That extension has already been added.");
        Text1->setFocus();
        return;
    }
    // stored is filled only when an entry was appended, so a duplicate has to return before this
    // or the parent's list would be emptied.
    if (auto* parent = forms::if_loaded<frmattach>()) parent->show_list(stored);
    forms::close_form(this);
}

void frmext::cancelpager_Click() {
    forms::close_form(this);
}
