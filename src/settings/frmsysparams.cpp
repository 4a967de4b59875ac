/*
 * Edits the one system row through Data1, to which the check boxes and the phone number are bound.
 * Five of the switches store the row as soon as they are clicked, and four of those then copy
 * their state into User. The person to notify is not bound: DBCombo1 chooses the name, Text1 holds
 * the id, and OK writes that id together with whatever is still pending. Form_Load has to open
 * Data1 and fill the name list before show_person can find the stored id.
 */
#include "settings/frmsysparams.h"
#include "platform/closing.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/textfold.h"
#include "platform/ui.h"
#include "settings/dialogs.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/faxsetup.h"
#include "store/datasource.h"
#include "store/people.h"
#include "store/systemrow.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString label_load = QStringLiteral("frmsysparams_form_load ");
const QString label_change = QStringLiteral("frmsysparams_dbcombo1_change ");
const QString label_ok = QStringLiteral("frmsysparams_pagerok_click ");

// The parent owns the label. 480 twips are a third of an inch, or 32 pixels at 96 dpi.
QLabel* picture_label(settings::Picture which, QWidget* parent, double left, double top) {
    auto* label = new QLabel(parent);
    label->setPixmap(settings::picture(which));
    ui::place_twips(label, left, top, 480, 480);
    return label;
}

} // namespace

frmsysparams::frmsysparams() {
    settings::make_dialog(this, "System-wide parameters", false);
    QFont bold = font();
    bold.setBold(true);

    frame_modalities =
        named(settings::blue_frame("Enable / Disable Modalities", this), "frame_modalities");
    ui::place_twips(frame_modalities, 120, 120, 4575, 2775);
    // Each row holds the address of a member pointer, so the loop below can create the check box
    // and assign the member in one step.
    struct Switch {
        QCheckBox** box;
        const char* name;
        const char* text;
        settings::Picture picture;
        double left, top;
    } switches[] = {
        {&optionpage, "optionpage", "Paging", settings::Picture::Pager, 120, 360},
        {&optionfax, "optionfax", "Faxing", settings::Picture::Fax, 120, 1140},
        {&SSCheck2, "SSCheck2", "Outbound Calling", settings::Picture::Phone, 120, 1920},
        {&SSCheck3, "SSCheck3", "Email", settings::Picture::Mail, 2640, 360},
        {&optionschedule, "optionschedule", "Schedules", settings::Picture::Calendar, 2640, 1140},
        {&SSCheck4, "SSCheck4", "Voice Mail", settings::Picture::VoiceMail, 2640, 1920},
    };
    for (const Switch& s : switches) {
        picture_label(s.picture, frame_modalities, s.left, s.top);
        *s.box = named(new QCheckBox(s.text, frame_modalities), s.name);
        (*s.box)->setFont(bold);
        // The left column's boxes run from 600 to 2640, where the right column's pictures begin;
        // the right column's run from 3120 to 4500, inside the 4575 wide frame.
        ui::place_twips(*s.box, s.left + 480, s.top + 60, s.left < 2000 ? 2040 : 1380, 360);
    }

    frame_support = named(settings::blue_frame("Local Technical Support", this), "frame_support");
    ui::place_twips(frame_support, 4800, 120, 3255, 2775);
    Label1 = named(new QLabel("Please select the name of the person who should be notified in "
                              "case of problems with the Notavo! server.  This person will also "
                              "recieve tech support emails from local users of Notavo!",
                              frame_support),
                   "Label1");
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    ui::place_twips(Label1, 120, 300, 3015, 1260);
    DBCombo1 = named(new QComboBox(frame_support), "DBCombo1");
    // The box has to be editable by the time its lineEdit() is connected below, since Qt returns
    // null from that call for any other combo box.
    ui::plain_combo(DBCombo1);
    ui::place_twips(DBCombo1, 120, 1680, 3015, 315);
    Label2 = named(new QLabel("ID :", frame_support), "Label2");
    Label2->setFont(bold);
    ui::place_twips(Label2, 120, 2220, 480, 285);
    Text1 = named(new QLineEdit(frame_support), "Text1");
    // Read-only because OK stores this id as it stands; it changes only through a pick, a matching
    // typed name or show_person.
    Text1->setReadOnly(true);
    ui::place_twips(Text1, 720, 2160, 1335, 315);

    SSFrame1 = named(settings::blue_frame("Notavo! Phone Number", this), "SSFrame1");
    ui::place_twips(SSFrame1, 120, 3000, 4575, 1455);
    Label3 = named(new QLabel("Enter the phone number for your Notavo! server:", SSFrame1),
                   "Label3");
    Label3->setWordWrap(true);
    ui::place_twips(Label3, 120, 300, 4335, 420);
    Text2 = named(new QLineEdit(SSFrame1), "Text2");
    Label3->setBuddy(Text2);
    ui::place_twips(Text2, 120, 780, 4335, 315);

    SSFrame2 = named(settings::blue_frame("Fax Printer", this), "SSFrame2");
    ui::place_twips(SSFrame2, 4800, 3000, 3255, 1455);
    Label4 = named(new QLabel("Click below to reinstall the Notavo! fax printer.", SSFrame2),
                   "Label4");
    Label4->setWordWrap(true);
    ui::place_twips(Label4, 120, 300, 3015, 480);
    Command1 = named(new QPushButton("Install &Fax Printer", SSFrame2), "Command1");
    Command1->setFont(bold);
    Command1->setIcon(settings::picture(settings::Picture::Printer));
    ui::place_twips(Command1, 120, 840, 3015, 435);

    pagerok = named(new QPushButton("&OK", this), "pagerok");
    ui::place_twips(pagerok, 6960, 4560, 1095, 375);
    pagerok->setDefault(true);
    // Otherwise this button would take Enter over from OK while it has the focus.
    Command1->setAutoDefault(false);

    Data1 = named(new DataSource(this), "Data1");
    // The width of 8175 leaves 120 to the right of the frames, which end at 8055.
    ui::fix_size(this, ui::twips_to_px(8235 - 60), ui::twips_to_px(5085 - 60));
    help::set_window_context(this, "user.hlp", 41000);

    // Bound before the switch handlers are connected, so that a click is pending when its
    // handler stores the row.
    Data1->bind(optionpage, "sysgopager");
    Data1->bind(optionfax, "sysgofax");
    Data1->bind(SSCheck2, "sysgocallfwd");
    Data1->bind(SSCheck3, "sysgoemailfwd");
    Data1->bind(optionschedule, "sysgosch");
    // This box and Text2 are bound but have no handler that stores, so their edits wait for the
    // next store of the row, by a switch click or by OK.
    Data1->bind(SSCheck4, "sysgovmail");
    Data1->bind(Text2, "sysphonenumber");
    connect(optionpage, &QCheckBox::toggled, this, [this] { optionpage_Click(); });
    connect(optionfax, &QCheckBox::toggled, this, [this] { optionfax_Click(); });
    connect(SSCheck2, &QCheckBox::toggled, this, [this] { SSCheck2_Click(); });
    connect(SSCheck3, &QCheckBox::toggled, this, [this] { SSCheck3_Click(); });
    connect(optionschedule, &QCheckBox::toggled, this, [this] { optionschedule_Click(); });
    // The lookup by name is for typed text; a chosen entry carries its own id.
    connect(DBCombo1->lineEdit(), &QLineEdit::textEdited, this, [this] { DBCombo1_Change(); });
    // Also emitted when code changes the index, with -1 when the choice is cleared; DBCombo1_Click
    // ignores that value.
    connect(DBCombo1, &QComboBox::currentIndexChanged, this, &frmsysparams::DBCombo1_Click);
    connect(pagerok, &QPushButton::clicked, this, &frmsysparams::pagerok_Click);
    connect(Command1, &QPushButton::clicked, this, &frmsysparams::Command1_Click);
}

// QDialog sends the window's close request here as well as Escape, so the empty body leaves OK as
// the way out.
void frmsysparams::reject() {}

// Each step has its own trap, so a failure in one, such as placing the window, does not keep the
// later ones from running.
void frmsysparams::Form_Load() {
    Trap trap(label_load);
    trap([&] { settings::place_by_admin(this); });
    trap([&] { store::open_system_source(*Data1, User::data_path); });
    int users = 0;
    trap([&] {
        Recordset people(basCommon::app_db, "select * from people order by rowid");
        for (; !people.at_end(); people.move_next()) {
            DBCombo1->addItem(people.text("description"), people.text("id"));
            ++users;
        }
        // Qt makes the first item added to an empty combo box current, which would show the first
        // person as if chosen. The id this put into Text1 is cleared by show_person below.
        DBCombo1->setCurrentIndex(-1);
        DBCombo1->setEditText(QString());
    });
    if (users == 1) trap([&] { one_user_layout(); });
    // Stays invalid if the field cannot be read, and show_person then leaves the name and id
    // empty.
    QVariant stored;
    trap([&] { stored = Data1->recordset().field("alertidname"); });
    trap([&] { show_person(stored); });
}

// Shows nobody when the id is invalid or belongs to no listed user. Text1 is then empty, which
// pagerok_Click takes as an order to leave the stored person alone.
void frmsysparams::show_person(const QVariant& stored_id) {
    Text1->clear();
    DBCombo1->setCurrentIndex(-1);
    DBCombo1->setEditText(QString());
    if (!stored_id.isValid()) return;
    const QString id = stored_id.toString();
    // The stored person is shown by id, so a namesake earlier in the list does not replace it.
    for (int i = 0; i < DBCombo1->count(); ++i) {
        if (DBCombo1->itemData(i).toString() == id) {
            DBCombo1->setCurrentIndex(i);
            Text1->setText(id);
            return;
        }
    }
}

// The hidden switches stay bound to Data1; only the layout changes. Both remaining frames and OK
// end at 4695, and the window is narrowed to 4845.
void frmsysparams::one_user_layout() {
    frame_modalities->hide();
    frame_support->hide();
    ui::place_twips(SSFrame2, 120, 240, 4575, 1455);
    ui::place_twips(SSFrame1, 120, 1800, 4575, 1455);
    ui::place_twips(pagerok, 3600, 3360, 1095, 375);
    ui::fix_size(this, ui::twips_to_px(4905 - 60), ui::twips_to_px(4245 - 60));
}

// Runs at every edit of the name, so a half-typed name is an ordinary case: it is logged without a
// message and Text1 keeps its id. Among namesakes the first in the list wins; picking the entry is
// the way to reach another.
void frmsysparams::DBCombo1_Change() {
    const QString typed = DBCombo1->currentText();
    for (int i = 0; i < DBCombo1->count(); ++i) {
        if (text::same(DBCombo1->itemText(i), typed)) {
            Text1->setText(DBCombo1->itemData(i).toString());
            return;
        }
    }
    log_error(label_change, err::NoCurrentRecord, "No current record.");
}

void frmsysparams::DBCombo1_Click(int row) {
    if (row >= 0) Text1->setText(DBCombo1->itemData(row).toString());
}

// The store covers the whole row, so a phone number typed but not yet stored goes with the click.
void frmsysparams::switch_click(QCheckBox* box, const char* label, bool* copy_to) {
    // While the dialog fills itself, and while a refused store puts a switch back, nothing runs.
    if (!isVisible() || in_click_) return;
    in_click_ = true;
    const bool stored = settings::store_or_tell(QString::fromLatin1(label), "setting",
                                      [&] { Data1->update_record(); });
    in_click_ = false;
    // Copied only after a successful store, so the variable in User does not run ahead of the row.
    if (stored && copy_to) *copy_to = box->isChecked();
}

void frmsysparams::optionpage_Click() {
    switch_click(optionpage, "frmsysparams_optionpage_click ", &User::gets_pager);
}

void frmsysparams::optionfax_Click() {
    switch_click(optionfax, "frmsysparams_optionfax_click ", &User::gets_fax);
}

void frmsysparams::SSCheck2_Click() {
    switch_click(SSCheck2, "frmsysparams_sscheck2_click ", &User::can_send_call);
}

void frmsysparams::SSCheck3_Click() {
    switch_click(SSCheck3, "frmsysparams_sscheck3_click ", &User::can_send_email);
}

// No variable in User follows this switch, hence the null pointer: the click only stores.
void frmsysparams::optionschedule_Click() {
    switch_click(optionschedule, "frmsysparams_optionschedule_click ", nullptr);
}

void frmsysparams::pagerok_Click() {
    const QString id = Text1->text();
    bool gone = false;
    // The person to notify and every pending edit go in one store; an empty box leaves the
    // stored person as it is, and so does a person deleted at another workstation (looked up
    // under the write lock, so that nobody deletes the person between the look and the store).
    const bool stored = settings::store_or_tell(label_ok, "settings", [&] {
        // Opened by the path that Form_Load gave Data1, so the transaction is on the file the row
        // is stored in.
        Database& db = *Database::open(User::data_path);
        Transaction tx(db);
        // Set only for an id that is filled in but no longer in use. An empty id takes the same
        // plain update below, but without the message.
        gone = !id.isEmpty() && !store::id_in_use(db, id);
        if (id.isEmpty() || gone)
            Data1->update_record();
        else
            Data1->update_record_with({{"alertidname", id}});
        tx.commit();
    });
    // Told after the store because the other settings were saved; only the choice of person was
    // dropped.
    if (stored && gone) ui::tell_deleted_elsewhere("user");
    if (!closing_.may_close(stored)) {
        auto trap = Trap::silent();
        // Left invalid if the row cannot be read, which empties the boxes; otherwise the dialog
        // stays open showing the person the row really holds, not the refused choice.
        QVariant now;
        trap([&] { now = Data1->recordset().field("alertidname"); });
        trap([&] { show_person(now); });
        return;
    }
    forms::close_form(this);
}

// Independent of the row: nothing is stored and the dialog stays open.
void frmsysparams::Command1_Click() {
    install_fax_printer();
}
