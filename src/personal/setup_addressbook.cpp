// The Address Book tab: the user's own entries, listed by name and edited in place. Every
// entry is known by its row id, so entries that come to share a name are never edited for
// each other.
#include "personal/quiet.h"
#include "personal/setup.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/nameorder.h"
#include "platform/tabcontrol.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/datasource.h"
#include "store/namelists.h"
#include "store/pagerservices.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>

namespace {

// Runs an editor for one user's address entries on top of a list and a single-row data source. A
// timer fills the list and selects its first row; selecting a row stores the boxes of the entry
// shown before, then loads the chosen one. Boxes losing the focus pass through store_entry, which
// does nothing while entry_rowid_ is empty, so that value must be reset before the data source is
// pointed elsewhere. Code that changes the list without wanting a load holds quiet_book_. Adding,
// deleting and renaming end by selecting a row again, which brings list and boxes back together.
const QString book_query =
    QStringLiteral("select * from peoplelist where peopleid = ? order by listname");
// The user's ID stays in the condition although the row id alone names a row, so an entry of
// another user's book is not found by it.
const QString entry_query =
    QStringLiteral("select * from peoplelist where peopleid = ? and rowid = ?");
const QString id_query =
    QStringLiteral("select * from peoplelist where peopleid = ? and listnumber = ?");

// A list item without this role reads as 0 through entry_of. The role differs from
// setup::RecordId, which is one higher, so the two cannot be exchanged.
constexpr int RowIdRole = Qt::UserRole;
constexpr int AddressTab = 3;

// Own means that the rows found are the entry's own row alone; one foreign row among them makes
// the ID Taken.
enum class IdUse { Free, Own, Taken };

} // namespace

qint64 setup::entry_of(const QListWidgetItem* item) {
    return item ? item->data(RowIdRole).toLongLong() : 0;
}

// Needs the tab's widgets built already. The pager type is not among the bound fields: its code is
// read in List1_Click and written by set_pager_type.
void setup::connect_address_book() {
    datPEOPLELIST = named(new DataSource(this), "datPEOPLELIST");
    datPEOPLELIST->RecordSource = "PeopleList";
    datmsgs = named(new DataSource(this), "datmsgs");
    datpagerservices = named(new DataSource(this), "datpagerservices");
    datpagerservices->RecordSource = "PagerService";

    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The pager reads the length as a number: digits only, stored as typed.
    combomaxlength->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), combomaxlength));

    datPEOPLELIST->bind(txtname, "ListName");
    datPEOPLELIST->bind(txtid, "Listnumber");
    datPEOPLELIST->bind(Text1, "phonenumber");
    datPEOPLELIST->bind(txtfax, "FaxNumber");
    datPEOPLELIST->bind(txtemailaddress, "eMailAddress");
    datPEOPLELIST->bind(txtemailheader, "eMailHeader");
    datPEOPLELIST->bind(txtfaxheader, "FaxHeader");
    datPEOPLELIST->bind(txtpagernumber, "pagernumber");
    datPEOPLELIST->bind_text(combomaxlength, "msglength");
    datPEOPLELIST->bind_item_data(combopagerservice, "pagerserviceID");

    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_book_) List1_Click();
    });
    connect(SSCommand1, &QPushButton::clicked, this, &setup::SSCommand1_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &setup::SSCommand3_Click);
    // This signal also comes when code sets the index, so the pager fields follow an entry being
    // loaded. The service box below uses activated, which comes from the user alone, so loading an
    // entry does not store it again.
    connect(combopagertype, &QComboBox::currentIndexChanged, this,
            [this] { combopagertype_Click(); });
    connect(combopagerservice, &QComboBox::activated, this, [this] { combopagerservice_Click(); });
    events::on_got_focus(txtname, [this] { txtname_GotFocus(); });
    events::on_lost_focus(txtname, [this] { txtname_LostFocus(); });
    events::on_got_focus(txtid, [this] { txtid_GotFocus(); });
    events::on_lost_focus(txtid, [this] { txtid_LostFocus(); });
    events::on_lost_focus(Text1, [this] { text1_LostFocus(); });
    events::on_lost_focus(txtfax, [this] { txtfax_LostFocus(); });
    events::on_lost_focus(txtemailaddress, [this] { txtemailaddress_LostFocus(); });
    events::on_lost_focus(txtemailheader, [this] { txtemailheader_LostFocus(); });
    events::on_lost_focus(txtfaxheader, [this] { txtfaxheader_LostFocus(); });
    events::on_lost_focus(txtpagernumber, [this] { txtpagernumber_LostFocus(); });
    events::on_lost_focus(combopagertype, [this] { combopagertype_LostFocus(); });
    events::on_got_focus(combomaxlength, [this] { combomaxlength_GotFocus(); });
    events::on_lost_focus(combomaxlength, [this] { combomaxlength_LostFocus(); });
    pager_type_layout();
}

// The order matters: pending text is stored while the old entry is still known, the entry is then
// forgotten, and the paging services are listed before a row is selected, so that the first entry
// loaded can find its service in the box.
void setup::tmraddressbook_Timer() {
    // Stopped first: a read that fails cannot fire it again every millisecond.
    tmraddressbook->stop();
    setCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([this] { unsetCursor(); });
    MsgCountLbl->setText("Edit address book for use with Notavo!");
    store_entry("setup_tmraddressbook_timer ");
    {
        const auto quiet = hold(quiet_book_);
        List1->clear();
    }
    // The book's entries are read once, for the list; the data source opens on the entry
    // selected.
    entry_rowid_.reset();
    datPEOPLELIST->close();
    datPEOPLELIST->DatabaseName = User::data_path;
    datPEOPLELIST->RecordSource = book_query;
    datPEOPLELIST->Parameters = {User::cur_user_id};
    datPEOPLELIST->update_controls();
    datpagerservices->DatabaseName = User::data_path;
    datpagerservices->refresh();
    {
        // Filling the list is no choice of the user's.
        const QSignalBlocker quiet(combopagerservice);
        combopagerservice->clear();
        for (const auto& service : store::pager_services(*datpagerservices->recordset().database()))
            combopagerservice->addItem(service.description, service.id);
        // An empty combo box selects the first item added to it; this takes that choice back, so
        // no service appears chosen before an entry is loaded.
        combopagerservice->setCurrentIndex(-1);
    }
    fill_address_list();
    if (List1->count() == 0) {
        combopagertype->setCurrentIndex(-1);
        SSFrame8->setEnabled(false);
    } else {
        // The fill left no row selected, so this raises the selection signal and List1_Click loads
        // the entry.
        List1->setCurrentRow(0);
    }
}

// The list is cleared before the file is read, so a read that fails leaves it empty rather than
// showing old names. No row is selected afterwards; the caller has to choose one.
void setup::fill_address_list() {
    const auto quiet = hold(quiet_book_);
    List1->clear();
    const auto entries = store::book_entries(*Database::open(User::data_path), User::cur_user_id);
    QStringList names;
    names.reserve(qsizetype(entries.size()));
    for (const auto& entry : entries)
        names << entry.name.toUpper();
    // Added in one go, in the entries' name order; the row ids join them before the view is
    // told of the order.
    List1->addItems(names);
    const QSignalBlocker quiet_model(List1->model());
    // Names and ids are matched by position alone: item 2 gets the id of entries[2]. Sorting the
    // list before this loop would give items the ids of other entries.
    for (int i = 0; i < List1->count(); ++i)
        List1->item(i)->setData(RowIdRole, entries[std::size_t(i)].id.toLongLong());
}

// Goes by row id, so of two entries with the same name the right one is selected. While
// quiet_book_ is held, moving to another row loads nothing.
bool setup::select_entry(qint64 rowid) {
    for (int i = 0; i < List1->count(); ++i) {
        if (entry_of(List1->item(i)) == rowid) {
            // Selecting the row that is selected already raises no signal, so the handler is
            // called directly to load the entry again.
            if (List1->currentRow() == i && List1->item(i)->isSelected())
                List1_Click();
            else
                List1->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void setup::List1_Click() {
    Trap trap("setup_list1_click ");
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    // Kept as a number because the store below may find the old entry deleted and rebuild the
    // list, which destroys the items that were selected.
    const qint64 rowid = entry_of(selected.first());
    // What was typed goes into the entry it was typed into before another is shown.
    store_entry("setup_list1_click ");
    // Stays false both when the read fails and when the row is gone; either way the list is read
    // again.
    bool found = false;
    trap([&] {
        load_entry(rowid);
        found = datPEOPLELIST->has_row();
    });
    if (!found) {
        // Deleted elsewhere meanwhile: the list shows what the book now holds.
        show_book_again();
        return;
    }
    trap([&] {
        // An entry shows its own type only: none stored, none chosen.
        const QString type = datPEOPLELIST->recordset().text("pagertype");
        bool ok = false;
        const int code = type.toInt(&ok);
        // The stored code serves as the item's index, so the order of the items must agree with
        // the codes written in combopagertype_LostFocus. A stored "2" selects index 2; an empty
        // text or "7" gives -1, no choice.
        combopagertype->setCurrentIndex(ok && code >= 0 && code <= 2 ? code : -1);
    });
    // Needed even after the index was set: an index that stays the same raises no signal.
    trap([&] { pager_type_layout(); });
}

void setup::show_book_again() {
    Trap trap("setup_list1_click ");
    // Forgotten first, so that selecting a row below does not try to store the boxes into the
    // missing entry.
    entry_rowid_.reset();
    trap([&] { fill_address_list(); });
    if (List1->count() > 0)
        List1->setCurrentRow(0);
    else
        SSFrame8->setEnabled(false);
}

void setup::load_entry(qint64 rowid) {
    // Set again only once the row has been read. If the refresh fails or finds nothing, no entry
    // counts as shown and store_entry leaves the file alone.
    entry_rowid_.reset();
    datPEOPLELIST->DatabaseName = User::data_path;
    datPEOPLELIST->RecordSource = entry_query;
    datPEOPLELIST->Parameters = {User::cur_user_id, rowid};
    datPEOPLELIST->refresh();
    if (datPEOPLELIST->has_row()) entry_rowid_ = rowid;
}

// The rows of the book holding an ID: none, only the entry itself, or another entry.
static IdUse id_use(DataSource* source, const QString& id, std::optional<qint64> own) {
    source->DatabaseName = User::data_path;
    source->RecordSource = id_query;
    source->Parameters = {User::cur_user_id, id};
    source->refresh();
    Recordset& rs = source->recordset();
    IdUse use = IdUse::Free;
    // The entry's own row does not end the search, as another may share the ID. With own 12, the
    // row 12 alone gives Own, rows 12 and 15 give Taken, and no rows give Free. Without an own id,
    // the first row found gives Taken.
    for (; !rs.at_end(); rs.move_next()) {
        if (own && rs.row_id() == *own)
            use = IdUse::Own;
        else
            return IdUse::Taken;
    }
    return use;
}

// True also when there was nothing to store: no entry shown or no current row. Callers that go on
// to write must therefore check entry_rowid_ too, as set_pager_type does.
bool setup::store_entry(const QString& label) {
    if (!entry_rowid_ || !datPEOPLELIST) return true;
    Trap trap(label);
    const bool stored = trap([&] {
        Recordset& rs = datPEOPLELIST->recordset();
        if (!rs.has_current_row()) return;
        // A name or ID not checked yet is checked now; a refused one is dropped.
        if (txtname->text() != rs.text("listname") && txtname->text().isEmpty())
            txtname->setText(rs.text("listname"));
        const QString id = txtid->text();
        // Only a changed ID is looked up, so an entry keeps its stored ID even when another row
        // has the same one. The lookup runs on datmsgs, which leaves the record being edited in
        // place.
        if (id != rs.text("listnumber") &&
            (id.isEmpty() || id_use(datmsgs, id, entry_rowid_) == IdUse::Taken))
            txtid->setText(rs.text("listnumber"));
        datPEOPLELIST->update_record();
    });
    if (!stored && trap.last_number() == err::RecordDeleted) {
        // Told once: the boxes of an entry that is gone are never checked or stored again.
        ui::tell_deleted_elsewhere("entry");
        // This forgets the entry and may load another one, so after false a caller must not assume
        // that the same entry is still shown.
        show_book_again();
        return false;
    }
    if (!stored) ui::tell_not_saved("change");
    return stored;
}

// The stored values are back in the boxes before the message appears, because the message takes
// the focus and may set off further lost-focus handlers. The focus returns to the box last, once
// the message is closed.
void setup::refuse_entry(QWidget* box, const QString& message) {
    Trap trap = Trap::silent();
    // The refused text is dropped before anything can store it.
    trap([&] { datPEOPLELIST->update_controls(); });
    trap([&] {
        if (usertab->currentIndex() != AddressTab) usertab->setCurrentIndex(AddressTab);
    });
    if (entry_rowid_) {
        const qint64 rowid = *entry_rowid_;
        // Without the hold, moving the selection would run List1_Click and with it another store
        // in the middle of the refusal.
        const auto quiet = hold(quiet_book_);
        trap([&] {
            for (int i = 0; i < List1->count(); ++i)
                if (entry_of(List1->item(i)) == rowid) List1->setCurrentRow(i);
        });
    }
    if (entry_rowid_) {
        const qint64 rowid = *entry_rowid_;
        trap([&] { load_entry(rowid); });
    }
    ui::msg_box(message);
    box->setFocus();
}

void setup::txtid_GotFocus() {
    Trap trap("setup_txtid_gotfocus ");
    trap([&] {
        // A list can have a current item that is not selected, so both are asked; -1 stands for no
        // selected row. The number is a position and no longer fits once the list is refilled.
        SavedEntryIndex =
            List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    });
}

void setup::txtid_LostFocus() {
    if (!entry_rowid_) return;
    const QString id = txtid->text();
    if (id.isEmpty()) {
        refuse_entry(txtid, "You must give this entry an ID.");
        return;
    }
    Trap trap("setup_txtid_lostfocus ");
    // Stays empty when the lookup fails, which keeps a failed check apart from a free ID.
    std::optional<IdUse> use;
    trap([&] { use = id_use(datmsgs, id, entry_rowid_); });
    if (!use) {
        // Unchecked, so not stored: the box shows the stored ID again.
        ui::tell_not_saved("change");
        trap([&] { datPEOPLELIST->update_controls(); });
        return;
    }
    switch (*use) {
    case IdUse::Free:
        store_entry("setup_txtid_lostfocus ");
        break;
    case IdUse::Own:
        // The ID already belongs to this entry, so there is no new ID to write.
        break;
    case IdUse::Taken:
        refuse_entry(txtid,
                     "That ID is already being used. Please assign a different ID to this person.");
        break;
    }
}

void setup::txtname_GotFocus() {
    Trap trap("setup_txtname_gotfocus ");
    trap([&] {
        if (usertab->currentIndex() != AddressTab) usertab->setCurrentIndex(AddressTab);
    });
}

void setup::txtname_LostFocus() {
    if (!entry_rowid_) return;
    if (txtname->text().isEmpty()) {
        refuse_entry(txtname, "You must give this entry a name.");
        return;
    }
    // Copied before the store, which forgets the entry when it turns out to be deleted.
    const qint64 rowid = *entry_rowid_;
    store_entry("setup_txtname_lostfocus ");
    // The list shows the names as stored, the entry selected under its new name.
    Trap trap = Trap::silent();
    // A new name can move the entry: renamed from Adams to Young, it goes down the list. The
    // refill drops the selection, so the entry is looked up again by row id, and the first row is
    // taken if it is gone.
    trap([&] { fill_address_list(); });
    trap([&] {
        if (!select_entry(rowid) && List1->count() > 0) List1->setCurrentRow(0);
    });
}

void setup::text1_LostFocus() {
    // With an empty name box nothing is stored here; store_entry would put the stored name back,
    // and the empty name is left for txtname_LostFocus to refuse.
    if (!txtname->text().isEmpty()) store_entry("setup_txtemailaddress_lostfocus ");
}

void setup::txtemailaddress_LostFocus() {
    if (!txtname->text().isEmpty()) store_entry("setup_txtemailaddress_lostfocus ");
}

// Needs no check of the name: store_entry puts the stored name back if that box is empty.
void setup::txtfax_LostFocus() {
    store_entry("setup_txtfax_lostfocus ");
}

void setup::txtemailheader_LostFocus() {
    store_entry("setup_txtemailheader_lostfocus ");
}

void setup::txtfaxheader_LostFocus() {
    store_entry("setup_txtfaxheader_lostfocus ");
}

void setup::txtpagernumber_LostFocus() {
    store_entry("setup_txtpagernumber_lostfocus ");
}

void setup::combopagerservice_Click() {
    store_entry("setup_combopagerservice_click ");
}

void setup::combomaxlength_GotFocus() {
    Trap trap("setup_combomaxlength_gotfocus ");
    trap([&] {
        if (usertab->currentIndex() != AddressTab) usertab->setCurrentIndex(AddressTab);
    });
}

void setup::combomaxlength_LostFocus() {
    store_entry("setup_combomaxlength_lostfocus ");
}

void setup::combopagertype_Click() {
    pager_type_layout();
}

// Anything but the two types compared here, including NONE and no choice, hides all the pager
// fields. The number box serves both types, so its label changes between an ID and a phone number.
void setup::pager_type_layout() {
    const QString type =
        combopagertype->currentIndex() < 0 ? QString() : combopagertype->currentText();
    const bool alpha = type == "Alphanumeric";
    const bool numeric = type == "Numeric";
    combopagerservice->setVisible(alpha);
    Label13->setVisible(alpha);
    combomaxlength->setVisible(alpha);
    Label1->setVisible(alpha);
    txtpagernumber->setVisible(alpha || numeric);
    Label9->setVisible(alpha || numeric);
    if (alpha) Label9->setText("Pager ID :");
    if (numeric) Label9->setText("Phone # :");
}

void setup::combopagertype_LostFocus() {
    const QString type =
        combopagertype->currentIndex() < 0 ? QString() : combopagertype->currentText();
    if (type != "Alphanumeric" && type != "NONE") {
        combopagerservice->hide();
        Label13->hide();
        combomaxlength->hide();
        Label1->hide();
        Label9->setText("Phone # :");
    }
    // No choice is no type: nothing is stored for it.
    if (type.isEmpty()) {
        store_entry("setup_combopagertype_lostfocus ");
        return;
    }
    set_pager_type(type == "Alphanumeric" ? "2"
                   : type == "NONE"       ? "0"
                                          : "1",
                   "setup_combopagertype_lostfocus ");
}

// The bound boxes are stored first and the type is then written in an edit of its own. If the
// store fails or no entry is shown, it stops, so the code cannot land in another entry.
void setup::set_pager_type(const QString& code, const QString& label) {
    if (!store_entry(label) || !entry_rowid_) return;
    Trap trap(label);
    const bool stored = trap([&] {
        Recordset& rs = datPEOPLELIST->recordset();
        // An unchanged type causes no write, so merely passing through the box leaves the record
        // alone.
        if (rs.text("pagertype") == code) return;
        rs.edit();
        rs.set("pagertype", code);
        rs.update_or_cancel();
    });
    if (!stored) {
        ui::tell_not_saved("change");
        // The list shows the type as stored.
        trap([&] {
            const QString type = datPEOPLELIST->recordset().text("pagertype");
            bool ok = false;
            const int c = type.toInt(&ok);
            combopagertype->setCurrentIndex(ok && c >= 0 && c <= 2 ? c : -1);
        });
    }
}

void setup::SSCommand1_Click() {
    Trap trap("setup_sscommand1_click ");
    // Stored before the dialog opens, since adding an entry there moves the selection to the new
    // one. A failure here does not keep the dialog from opening.
    trap([&] { store_entry("setup_sscommand1_click "); });
    // Loaded afresh each time: its lists and its ID box start anew.
    trap([&] { forms::unload("outside"); });
    trap([&] { ui::show_modal(forms::get("outside")); });
}

void setup::SSCommand3_Click() {
    Trap trap("setup_sscommand3_click ");
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    const qint64 rowid = entry_of(selected.first());
    // Text typed into the entry about to be deleted is dropped; only when the frame shows a
    // different entry is its text stored first.
    if (entry_rowid_ != rowid) store_entry("setup_sscommand3_click ");
    const bool deleted = trap([&] {
        load_entry(rowid);
        if (!datPEOPLELIST->has_row()) return; // gone already
        // Forgotten before the removal, so no handler running meanwhile stores into the row. If
        // the removal fails, load_entry below sets the id again.
        entry_rowid_.reset();
        datPEOPLELIST->recordset().remove();
    });
    if (!deleted) {
        ui::msg_box("This entry could not be deleted.");
        // The frame shows the entry as stored.
        trap([&] { load_entry(rowid); });
    }
    trap([&] { fill_address_list(); });
    if (List1->count() > 0) {
        // After a deletion the first entry is shown; after a failed one the same entry stays
        // selected, unless the list no longer has it.
        if (deleted)
            List1->setCurrentRow(0);
        else if (!select_entry(rowid))
            List1->setCurrentRow(0);
    } else {
        entry_rowid_.reset();
        trap([&] { datPEOPLELIST->update_controls(); });
        SSFrame8->setEnabled(false);
    }
}

// Puts in the one new item instead of reading the book again. The name is upper-cased as in
// fill_address_list, and the row id is set before the item joins the list, so select_entry can
// find it and load the entry.
void setup::address_entry_added(qint64 rowid, const QString& name) {
    Trap trap("setup_sscommand1_click ");
    trap([&] {
        auto* item = new QListWidgetItem(name.toUpper());
        item->setData(RowIdRole, rowid);
        text::insert_by_name(List1, item);
    });
    trap([&] { select_entry(rowid); });
    SSFrame8->setEnabled(true);
    txtid->setFocus();
}

void setup::address_dialog_closed() {
    if (List1->count() > 0) {
        // Enabled before the focus is set, because a box in a disabled frame cannot take it.
        SSFrame8->setEnabled(true);
        txtid->setFocus();
    } else {
        SSCommand1->setFocus();
    }
}
