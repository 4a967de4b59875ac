#include "schedules/newnumber.h"
#include "pictures/devicepictures.h"
#include "platform/closing.h"
#include "platform/dayplanner.h"
#include "platform/events.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "schedules/dayview.h"
#include "schedules/numberpick.h"
#include "startup/basCommon.h"
#include "startup/mainwindowface.h"
#include "store/datasource.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace {

using Entry = User::SlotEntry;
using Device = Entry::Device;

// The text of a marker for a device that an interval schedule delivers. Timer1_Timer puts a
// sentence in its place when the user's paging or faxing is disabled.
const QString marker_text = QStringLiteral("i");

// A picture acts as a second, larger target for its option: the constructor ties its click to
// flip. A pixmap that is not square is fitted inside the square rather than stretched.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pixmap, const char* device) {
    auto* p = named(new QLabel(parent), name);
    p->setPixmap(pixmap.scaled(ui::twips_to_px(480), ui::twips_to_px(480), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation));
    p->setAccessibleName(device);
    p->setCursor(Qt::PointingHandCursor);
    return p;
}

// The check box has no text of its own, so the accessible name is what tells a screen reader which
// device it stands for.
QCheckBox* option(QWidget* parent, const char* name, const char* device) {
    auto* box = named(new QCheckBox(parent), name);
    box->setAccessibleName(device);
    return box;
}

// Marker labels lie over the row they mark; clicks go through to the controls beneath.
QLabel* marker(QWidget* parent, const char* name) {
    auto* l = named(new QLabel(marker_text, parent), name);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(true);
    // Hidden is the state that okbutton_Click reads as "this device may be stored", so a marker
    // must start hidden and be shown only for a device the dialog must leave alone.
    l->hide();
    return l;
}

// The button starts disabled, like the number box beside it; option_rule enables both when the
// device is ticked.
QPushButton* book_button(QWidget* parent, const char* name, const char* what) {
    auto* b = named(new QPushButton(parent), name);
    b->setIcon(devicepictures::address_book());
    b->setIconSize(QSize(ui::twips_to_px(360), ui::twips_to_px(360)));
    b->setAccessibleName(QString("Choose a %1 from the address book").arg(what));
    b->setToolTip(b->accessibleName());
    // In a dialog an auto-default button takes the Enter key while it has the focus. Without that,
    // Enter stays with the default button, OK.
    b->setAutoDefault(false);
    b->setEnabled(false);
    return b;
}

// Starts disabled, so no number can be typed until option_rule enables the box for a ticked
// device.
QLineEdit* number_box(QWidget* parent, const char* name, const char* what) {
    auto* box = named(new QLineEdit(parent), name);
    box->setAccessibleName(what);
    box->setEnabled(false);
    return box;
}

// Returns null when the slot has no entry for the device. The pointer leads into the vector, so it
// holds only while the vector is unchanged.
const Entry* first_of(const std::vector<Entry>& entries, Device device) {
    for (const auto& e : entries)
        if (e.device == device) return &e;
    return nullptr;
}

// Looks through all the entries and not just the first. With a one-time fax entry followed by an
// interval one, first_of gives the one-time number, yet the fax must still be locked.
bool interval_serves(const std::vector<Entry>& entries, Device device) {
    for (const auto& e : entries)
        if (e.device == device && e.source == Entry::Source::Interval) return true;
    return false;
}

} // namespace

// The signals are connected last, after every control they reach exists, so no click rule can run
// on a half-built dialog.
newnumber::newnumber() {
    // An accepted close deletes the dialog, which is why closing is the last thing okbutton_Click
    // does.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed border, a title bar without minimise or close box, and no task-bar button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint);
    setWindowTitle("Zazu Ruzuzo");
    setWindowIcon(QIcon(devicepictures::pager()));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);

    Label1 = named(new QLabel("Indicate where to send your important emails for:", this), "Label1");
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    ui::place_twips(Label1, 60, 120, 4335, 480);
    Label2 = named(new QLabel(this), "Label2");
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    Label2->setTextFormat(Qt::PlainText);
    QPalette blue = Label2->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label2->setPalette(blue);
    ui::place_twips(Label2, 120, 600, 4215, 495);

    SSFrame2 = named(new QFrame(this), "SSFrame2");
    SSFrame2->setFrameShape(QFrame::Box);
    SSFrame2->setFrameShadow(QFrame::Sunken);
    ui::place_twips(SSFrame2, 120, 1080, 4215, 3375);
    // The device rows are children of this frame, so their positions count from its corner and not
    // from the dialog's.
    QWidget* f = SSFrame2;

    // Pager.
    pageroption = option(f, "pageroption", "pager");
    ui::place_twips(pageroption, 360, 360, 210, 255);
    Picture1 = picture(f, "Picture1", devicepictures::pager(), "pager");
    ui::place_twips(Picture1, 570, 270, 480, 480);
    lblpageinterval = marker(f, "lblpageinterval");
    ui::place_twips(lblpageinterval, 1440, 315, 2535, 375);

    // Fax.
    faxoption = option(f, "faxoption", "fax");
    ui::place_twips(faxoption, 360, 1080, 210, 255);
    Picture2 = picture(f, "Picture2", devicepictures::fax(), "fax");
    ui::place_twips(Picture2, 720, 960, 480, 480);
    Label3 = named(new QLabel("FAX #", f), "Label3");
    ui::place_twips(Label3, 1440, 840, 1935, 240);
    phonenumber = number_box(f, "phonenumber", "fax number");
    ui::place_twips(phonenumber, 1440, 1080, 1935, 285);
    Label3->setBuddy(phonenumber);
    sscmdfaxaddress = book_button(f, "sscmdfaxaddress", "fax number");
    ui::place_twips(sscmdfaxaddress, 3480, 960, 495, 495);
    lblfaxinterval = marker(f, "lblfaxinterval");
    ui::place_twips(lblfaxinterval, 1320, 960, 2415, 375);

    // Telephone.
    phoneoption = option(f, "phoneoption", "telephone");
    ui::place_twips(phoneoption, 360, 1920, 210, 255);
    Picture3 = picture(f, "Picture3", devicepictures::telephone(), "telephone");
    ui::place_twips(Picture3, 720, 1800, 480, 480);
    Label7 = named(new QLabel("Phone #", f), "Label7");
    ui::place_twips(Label7, 1440, 1680, 1935, 240);
    telephonenumber = number_box(f, "telephonenumber", "telephone number");
    ui::place_twips(telephonenumber, 1440, 1920, 1935, 285);
    Label7->setBuddy(telephonenumber);
    SSCmdfaxaddress2 = book_button(f, "SSCmdfaxaddress2", "telephone number");
    ui::place_twips(SSCmdfaxaddress2, 3480, 1800, 495, 495);
    lblphoneinterval = marker(f, "lblphoneinterval");
    ui::place_twips(lblphoneinterval, 1320, 1800, 2430, 195);

    // E-mail.
    emailoption = option(f, "emailoption", "e-mail");
    ui::place_twips(emailoption, 360, 2760, 210, 255);
    Picture4 = picture(f, "Picture4", devicepictures::email(), "e-mail");
    ui::place_twips(Picture4, 720, 2640, 480, 480);
    Label10 = named(new QLabel("Email address", f), "Label10");
    ui::place_twips(Label10, 1440, 2520, 1935, 240);
    emailaddress = number_box(f, "emailaddress", "e-mail address");
    ui::place_twips(emailaddress, 1440, 2760, 1935, 285);
    Label10->setBuddy(emailaddress);
    SSCmdfaxaddress3 = book_button(f, "SSCmdfaxaddress3", "e-mail address");
    ui::place_twips(SSCmdfaxaddress3, 3480, 2640, 495, 495);
    lblemailinterval = marker(f, "lblemailinterval");
    ui::place_twips(lblemailinterval, 1320, 2640, 2535, 375);

    okbutton = named(new QPushButton("&OK", this), "okbutton");
    okbutton->setDefault(true);
    ui::place_twips(okbutton, 3360, 4560, 975, 375);

    datscheduleupdate = named(new DataSource(this), "datscheduleupdate");
    ui::fix_size(this, ui::twips_to_px(4455), ui::twips_to_px(5010));

    // toggled, unlike clicked, is also raised by setChecked, so the ticks made by Timer1_Timer and
    // by flip run the same rule as the user's own. The pager has no number box and so needs no
    // rule.
    connect(faxoption, &QCheckBox::toggled, this, &newnumber::faxoption_Click);
    connect(phoneoption, &QCheckBox::toggled, this, &newnumber::phoneoption_Click);
    connect(emailoption, &QCheckBox::toggled, this, &newnumber::emailoption_Click);
    events::on_click(Picture1, [this] { Picture1_Click(); });
    events::on_click(Picture2, [this] { Picture2_Click(); });
    events::on_click(Picture3, [this] { Picture3_Click(); });
    events::on_click(Picture4, [this] { Picture4_Click(); });
    connect(sscmdfaxaddress, &QPushButton::clicked, this, &newnumber::sscmdfaxaddress_Click);
    connect(SSCmdfaxaddress2, &QPushButton::clicked, this, &newnumber::sscmdfaxaddress2_Click);
    connect(SSCmdfaxaddress3, &QPushButton::clicked, this, &newnumber::SSCmdfaxaddress3_Click);
    connect(okbutton, &QPushButton::clicked, this, &newnumber::okbutton_Click);
}

// A dialog can be shown more than once, so the flag lets only the first show start the reader. The
// zero timer puts the reading off until the event loop runs again, and it is dropped if the dialog
// is destroyed first.
void newnumber::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (reader_started_) return;
    reader_started_ = true;
    QTimer::singleShot(0, this, &newnumber::Timer1_Timer);
}

// Refuses each close request until okbutton_Click has set closing_, so a close from the keyboard
// or the system does not get past OK.
void newnumber::closeEvent(QCloseEvent* event) {
    if (closing_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void newnumber::Form_Load() {
    Trap trap("newnumber_form_load ");
    trap([&] {
        if (auto* main = MainWindowFace::if_loaded()) {
            // A dialog of the main window: it has no task-bar button of its own.
            setParent(main->as_widget(), windowFlags());
            main->place_dialog(this, 1000, 1860);
        }
    });
    trap([&] {
        datscheduleupdate->DatabaseName = User::data_path;
        datscheduleupdate->RecordSource = "SchOnce";
        datscheduleupdate->refresh();
    });
    trap([&] {
        pageroption->setEnabled(User::can_send_page);
        faxoption->setEnabled(User::can_send_fax);
        emailoption->setEnabled(User::can_send_email);
        phoneoption->setEnabled(User::can_send_call);
    });
}

void newnumber::Timer1_Timer() {
    if (slot_read_) return;
    slot_read_ = true;
    Trap trap("newnumber_timer1_timer ");
    auto* main = MainWindowFace::if_loaded();
    int row = 0;
    trap([&] {
        if (main) row = main->selected_slot();
        slotIndexText = QString::number(row);
        entries_ = User::day_slot_entries.at(std::size_t(row));
    });
    trap([&] { slotTimeText = DayPlanner::TimeFromIndex(row); });
    trap([&] {
        const QDate date = main ? main->selected_date() : QDate();
        Label2->setText(QLocale::system().toString(date, QLocale::LongFormat) + " at " +
                        slotTimeText);
    });
    // Each device: ticked when the slot delivers it (the tick runs its click rule), then
    // locked when an interval schedule delivers it, then its number.
    struct Row {
        Device device;
        QCheckBox* option;
        QLineEdit* box;
        QPushButton* book;
        QLabel* marker;
    };
    const Row rows[] = {
        {Device::Fax, faxoption, phonenumber, sscmdfaxaddress, lblfaxinterval},
        {Device::Pager, pageroption, nullptr, nullptr, lblpageinterval},
        {Device::Phone, phoneoption, telephonenumber, SSCmdfaxaddress2, lblphoneinterval},
        {Device::Email, emailoption, emailaddress, SSCmdfaxaddress3, lblemailinterval},
    };
    for (const Row& r : rows) {
        const Entry* first = first_of(entries_, r.device);
        if (!first) continue;
        trap([&] { r.option->setChecked(true); });
        if (interval_serves(entries_, r.device)) {
            trap([&] {
                r.option->setEnabled(false);
                if (r.box) r.box->setEnabled(false);
                if (r.book) r.book->setEnabled(false);
                r.marker->setText(marker_text);
                r.marker->show();
            });
        }
        if (r.box) trap([&] { r.box->setText(first->number); });
    }
    trap([&] {
        if (pageroption->isEnabled()) {
            pageroption->setEnabled(User::gets_pager);
            if (!User::gets_pager) {
                lblpageinterval->setText("Your paging options have been disabled.");
                lblpageinterval->show();
            }
        }
    });
    trap([&] {
        if (faxoption->isEnabled()) {
            faxoption->setEnabled(User::gets_fax);
            if (!User::gets_fax) {
                Label3->hide();
                phonenumber->hide();
                sscmdfaxaddress->hide();
                lblfaxinterval->setText("Your faxing options have been disabled.");
                lblfaxinterval->show();
            }
        }
    });
}

// Keeps a device's number box and address book button in step with its tick. A disabled option
// leaves them as they are. Unticking keeps the number in the box, so ticking again brings it back
// into use.
void newnumber::option_rule(QCheckBox* option, QLineEdit* box, QPushButton* book) {
    if (!option->isEnabled()) return;
    if (option->isChecked()) {
        // The box is enabled before it is given the focus, because a disabled widget can't take
        // it.
        box->setEnabled(true);
        box->setFocus();
        book->setEnabled(true);
    } else {
        box->setEnabled(false);
        book->setEnabled(false);
    }
}

void newnumber::faxoption_Click() {
    Trap trap("newnumber_faxoption_click ");
    trap([&] { option_rule(faxoption, phonenumber, sscmdfaxaddress); });
}

void newnumber::phoneoption_Click() {
    Trap trap("newnumber_phoneoption_click ");
    trap([&] { option_rule(phoneoption, telephonenumber, SSCmdfaxaddress2); });
}

void newnumber::emailoption_Click() {
    Trap trap("newnumber_emailoption_click ");
    trap([&] { option_rule(emailoption, emailaddress, SSCmdfaxaddress3); });
}

// A picture must not get past a locked option, so the enabled state is tested here: setChecked
// would change a disabled box as well.
void newnumber::flip(QCheckBox* option) {
    if (option->isEnabled()) option->setChecked(!option->isChecked());
}

void newnumber::Picture1_Click() {
    Trap trap("newnumber_picture1_click ");
    trap([&] { flip(pageroption); });
}

void newnumber::Picture2_Click() {
    Trap trap("newnumber_picture2_click ");
    trap([&] { flip(faxoption); });
}

void newnumber::Picture3_Click() {
    Trap trap("newnumber_picture3_click ");
    trap([&] { flip(phoneoption); });
}

void newnumber::Picture4_Click() {
    Trap trap("newnumber_picture4_click ");
    trap([&] { flip(emailoption); });
}

// A cancelled pick leaves the box as it was.
void newnumber::book_pick(const QString& mode, QLineEdit* box) {
    // The three address book buttons share this code; the mode picks the name under which a
    // failure is trapped.
    Trap trap(mode == "fax"         ? "newnumber_sscmdfaxaddress_click "
              : mode == "telephone" ? "newnumber_sscmdfaxaddress2_click "
                                    : "newnumber_sscmdfaxaddress3_click ");
    // Stays empty both on a cancelled pick and when pick_number fails, so in either case the box
    // keeps its text.
    std::optional<QString> picked;
    trap([&] { picked = pick_number(mode); });
    if (picked) trap([&] { box->setText(*picked); });
    trap([&] { box->setFocus(); });
    // Cleared after every pick, cancelled or not, so that no number is left in this shared value
    // when the next one starts.
    trap([&] { User::picked_number.clear(); });
}

void newnumber::sscmdfaxaddress_Click() {
    book_pick("fax", phonenumber);
}

void newnumber::sscmdfaxaddress2_Click() {
    book_pick("telephone", telephonenumber);
}

void newnumber::SSCmdfaxaddress3_Click() {
    book_pick("email", emailaddress);
}

// Returns true when no rule refuses the number; otherwise shows the refusal and puts the focus
// back in the box for the user to correct it.
bool newnumber::number_ok(QLineEdit* box, bool fax) {
    // The refusals in the order the rules are tested: empty, a leading "0", a long-distance
    // number too short, a local number too short.
    static const char* const fax_messages[] = {
        "You must enter a valid fax machine phone number.",
        "That is not a valid fax number.  A '0' can not be the first character.",
        "That is not a valid fax number.  Any fax number beginning with a '1' is treated as a "
        "long distance number, and must be followed by the fax phone number.",
        "That is not a valid fax number.  All local fax numbers must have at least 7 digits."};
    static const char* const telephone_messages[] = {
        "You must enter a valid telephone number.",
        "That is not a valid telephone number.  A '0' can not be the first character.",
        "That is not a valid telephone number.  Any telephone number beginning with a '1' is "
        "treated as a long distance number, and must be followed by the telephone number.",
        "That is not a valid telephone number.  All local telephone numbers must have at least "
        "7 digits."};
    const QString n = box->text();
    // The rule number is also the index into both message tables, so the tables and the tests must
    // keep the same order. "05551234" gives 1; "1555123", with 7 characters, gives 2, while
    // "15551234" passes; "555123" gives 3, while "5551234" passes.
    int rule = -1;
    if (n.isEmpty())
        rule = 0;
    else if (n.startsWith('0'))
        rule = 1;
    else if (n.startsWith('1') && n.size() < 8)
        rule = 2;
    else if (!n.startsWith('1') && n.size() < 7)
        rule = 3;
    if (rule < 0) return true;
    ui::msg_box((fax ? fax_messages : telephone_messages)[rule]);
    box->setFocus();
    return false;
}

bool newnumber::whole_day_keeps_untick() const {
    const struct {
        Device device;
        const QCheckBox* option;
        const QLabel* marker;
    } rows[] = {{Device::Pager, pageroption, lblpageinterval},
                {Device::Fax, faxoption, lblfaxinterval},
                {Device::Phone, phoneoption, lblphoneinterval},
                {Device::Email, emailoption, lblemailinterval}};
    for (const auto& r : rows) {
        if (!r.option->isEnabled() || !r.marker->isHidden() || r.option->isChecked()) continue;
        for (const Entry& e : entries_)
            if (e.source == Entry::Source::OneTime && e.whole_day && e.device == r.device)
                return true;
    }
    return false;
}

void newnumber::okbutton_Click() {
    // One save per OK: the rebuild below yields, and a second press then does nothing.
    if (saving_) return;
    Trap trap("newnumber_okbutton_click ");
    auto* main = MainWindowFace::if_loaded();
    const bool any_enabled = pageroption->isEnabled() || faxoption->isEnabled() ||
                             phoneoption->isEnabled() || emailoption->isEnabled();
    if (any_enabled) {
        if (faxoption->isChecked() && faxoption->isEnabled() && !number_ok(phonenumber, true))
            return;
        if (phoneoption->isChecked() && phoneoption->isEnabled() &&
            !number_ok(telephonenumber, false))
            return;
        if (emailoption->isChecked() && emailoption->isEnabled() && emailaddress->text().isEmpty()) {
            ui::msg_box("You must enter a valid email address");
            emailaddress->setFocus();
            return;
        }
    }
    saving_ = true;
    const QDate date = main ? main->selected_date() : QDate();
    if (any_enabled) {
        // The quarter hour's entry and its replacement are stored together or not at all.
        const bool stored = trap([&] {
            Recordset& rs = datscheduleupdate->recordset();
            Database& db = *rs.database();
            Transaction tx(db);
            for (const Entry& e : entries_) {
                // A whole-day entry is not this quarter hour's to replace.
                if (e.source != Entry::Source::OneTime || e.whole_day) continue;
                db.exec("delete from SchOnce where peopleid = ? and ID = ?",
                        {User::cur_user_id, e.record_id});
                break;
            }
            auto chosen = [](QCheckBox* option, QLabel* marker) {
                return option->isChecked() && marker->isHidden();
            };
            if (chosen(pageroption, lblpageinterval) || chosen(faxoption, lblfaxinterval) ||
                chosen(phoneoption, lblphoneinterval) || chosen(emailoption, lblemailinterval)) {
                const int slot = slotIndexText.toInt();
                Recordset add(rs.database(), "SchOnce");
                add.add_new();
                add.set("peopleid", User::cur_user_id);
                add.set("schdate", date);
                add.set("starttime", DayPlanner::TimeFromIndex(slot));
                add.set("endtime", DayPlanner::TimeFromIndex(slot + 1));
                add.set("onhold", false);
                auto writes = [](QCheckBox* option, QLabel* marker) {
                    return option->isEnabled() && marker->isHidden();
                };
                if (writes(pageroption, lblpageinterval))
                    add.set("pagersend", pageroption->isChecked());
                if (writes(faxoption, lblfaxinterval)) {
                    add.set("faxsend", faxoption->isChecked());
                    add.set("faxnumber", phonenumber->text());
                }
                if (writes(phoneoption, lblphoneinterval)) {
                    add.set("callsend", phoneoption->isChecked());
                    add.set("callnumber", telephonenumber->text());
                }
                if (writes(emailoption, lblemailinterval)) {
                    add.set("emailsend", emailoption->isChecked());
                    add.set("fwdemailaddress", emailaddress->text());
                }
                add.update();
            }
            tx.commit();
        });
        if (!stored)
            trap([&] { ui::tell_not_saved("one-time entry"); });
        else if (whole_day_keeps_untick())
            trap([&] {
                ui::msg_box("This quarter hour also belongs to a one-time entry for the whole "
                            "day, which is kept.");
            });
    }
    trap([&] { datscheduleupdate->close(); });
    trap([&] { load_day_view(date); });
    closing_ = true;
    forms::close_form(this);
}
