/*
 * Edits the pagerservice table one service at a time, in two modes told apart by
 * User::pager_svc_adding. At zero the boxes edit the shown row in place: each writes its own
 * column when it is left or picked from, provided its text differs from the copy in stored_. At
 * any other value the boxes hold a new service, store_field writes nothing, and OK inserts the
 * complete row. Opening, adding and deleting all end in a timer tick that refills Combo1 and calls
 * show_service. Code that changes the boxes sets filling_ meanwhile, so that the signals it causes
 * are not taken for the user's edits.
 */
#include "settings/pagesrvc.h"
#include "platform/closing.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/help.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/pagerservices.h"
#include "store/recordset.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString label_ok = QStringLiteral("pagesrvc_pagerok_click ");
const QString what = QStringLiteral("pager service");

void log_failure(const QString& label, const std::exception& e) {
    const ErrorInfo info = error_info(e);
    log_error(label, info.number, info.text);
}

// For actions that need a shown service when there is none: the event is logged and the user sees
// no message.
void log_no_row(const char* label) {
    log_error(QString::fromLatin1(label), err::NoCurrentRecord, "No current record.");
}

} // namespace

pagesrvc::pagesrvc() {
    settings::make_dialog(this, "Pager Services Setup", true);
    QFont bold = font();
    bold.setBold(true);

    SSPanel1 = named(new QFrame(this), "SSPanel1");
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    ui::place_twips(SSPanel1, 120, 120, 5055, 735);
    // The right picture ends at 4935, as far from the panel's edge at 5055 as the left one is from
    // its own.
    for (double left : {120.0, 4455.0}) {
        auto* picture = new QLabel(SSPanel1);
        picture->setPixmap(settings::picture(settings::Picture::Pager));
        ui::place_twips(picture, left, 120, 480, 480);
    }
    Label1 = named(new QLabel("PAGER SERVICES", SSPanel1), "Label1");
    QFont big = bold;
    big.setPointSize(14);
    Label1->setFont(big);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);
    Label1->setAlignment(Qt::AlignCenter);
    ui::place_twips(Label1, 720, 120, 3615, 480);

    double top = 1020;
    // Captures top by reference and moves it down 420 per call, so the order of the calls is the
    // order on screen. Seven rows take it from 1020 to 3960, the buttons go at 4080, and the
    // window comes out 4575 high.
    auto row = [&](const char* text, QWidget* control, double width) {
        auto* label = new QLabel(text, this);
        label->setFont(bold);
        ui::place_twips(label, 120, top + 30, 1815, 285);
        ui::place_twips(control, 2040, top, width, 315);
        label->setBuddy(control);
        top += 420;
    };
    auto line_list = [&](const char* name, QStringList items) {
        auto* list = named(new QComboBox(this), name);
        ui::plain_combo(list);
        list->addItems(items);
        // Adding items to an empty combo box makes the first one current; without this a new list
        // would claim a value nobody chose.
        list->setCurrentIndex(-1);
        return list;
    };
    Combo1 = named(new QComboBox(this), "Combo1");
    ui::plain_combo(Combo1);
    row("Service Name:", Combo1, 3135);
    Text2 = named(new QLineEdit(this), "Text2");
    row("Service Phone # :", Text2, 3135);
    Text3 = named(new QLineEdit(this), "Text3");
    ui::mask_secret(Text3);
    row("Password :", Text3, 3135);
    Combo3 = line_list("Combo3", {"300", "1200", "2400"});
    row("Baud rate : ", Combo3, 1215);
    Combo4 = line_list("Combo4", {"7", "8"});
    row("Data Bits :", Combo4, 1215);
    Combo5 = line_list("Combo5", {"EVEN", "ODD", "NONE"});
    row("Parity :", Combo5, 1215);
    Combo6 = line_list("Combo6", {"1", "2"});
    row("Stop Bits :", Combo6, 1215);
    // Hidden copies of the four line settings, written by show_service, the pick handlers and
    // addpager_Click. Stores read the visible lists, not these.
    for (auto [box, name] : {std::pair{&baud, "baud"}, std::pair{&databits, "databits"},
                             std::pair{&parity, "parity"}, std::pair{&stopbits, "stopbits"}}) {
        *box = named(new QLineEdit(this), name);
        (*box)->hide();
    }

    top += 120;
    addpager = named(new QPushButton("&Add", this), "addpager");
    deletepager = named(new QPushButton("&Delete", this), "deletepager");
    pagerok = named(new QPushButton("&OK", this), "pagerok");
    cancelpager = named(new QPushButton("&Cancel", this), "cancelpager");
    double left = 120;
    for (QPushButton* b : {addpager, deletepager, pagerok, cancelpager}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
        // box would then click one of them.
        b->setAutoDefault(false);
        ui::place_twips(b, left, top, 1215, 375);
        // With this step the fourth button ends at 5175, level with the right edge of the panel.
        left += 1280;
    }
    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(1);
    Timer1->start();

    ui::fix_size(this, ui::twips_to_px(5295), ui::twips_to_px(top + 495));
    help::set_window_context(this, "user.hlp", 37000);

    connect(Timer1, &QTimer::timeout, this, &pagesrvc::Timer1_Timer);
    // A pick by mouse or keyboard; the fill's settings run under the filling flag.
    connect(Combo1, &QComboBox::currentIndexChanged, this, &pagesrvc::combo1_Click);
    // The index test drops the -1 sent when a list is cleared, which is not a pick.
    for (auto [list, handler] : {std::pair{Combo3, &pagesrvc::combo3_Click},
                                 std::pair{Combo4, &pagesrvc::Combo4_Click},
                                 std::pair{Combo5, &pagesrvc::Combo5_Click},
                                 std::pair{Combo6, &pagesrvc::Combo6_Click}})
        connect(list, &QComboBox::currentIndexChanged, this, [this, list, handler](int index) {
            if (index >= 0 && !filling_) (this->*handler)();
        });
    events::on_lost_focus(Text2, [this] { Text2_LostFocus(); });
    events::on_lost_focus(Text3, [this] { Text3_LostFocus(); });
    // A line value typed rather than picked is stored when its list is left.
    for (const Box& b : boxes())
        if (qobject_cast<QComboBox*>(b.control))
            events::on_lost_focus(b.control, [this, b] { store_field(b); });
    connect(addpager, &QPushButton::clicked, this, &pagesrvc::addpager_Click);
    connect(deletepager, &QPushButton::clicked, this, &pagesrvc::deletepager_Click);
    connect(pagerok, &QPushButton::clicked, this, &pagesrvc::pagerok_Click);
    connect(cancelpager, &QPushButton::clicked, this, &pagesrvc::cancelpager_Click);
}

// The pick and lost-focus handlers address these entries by position, from 0 for Text2 to 5 for
// Combo6, so reordering them would store values in the wrong column. The field goes into the
// UPDATE's text and must be a column name; the label is what a failure is logged under.
std::vector<pagesrvc::Box> pagesrvc::boxes() const {
    return {{Text2, "phone", "pagesrvc_text2_lostfocus "},
            {Text3, "password", "pagesrvc_text3_lostfocus "},
            {Combo3, "baud", "pagesrvc_combo3_click "},
            {Combo4, "databits", "pagesrvc_combo4_click "},
            {Combo5, "parity", "err_combo5_click "},
            {Combo6, "stopbits", "pagesrvc_combo6_click "}};
}

void pagesrvc::Form_Load() {
    Trap trap("pagesrvc_form_load ");
    trap([&] { settings::place_by_admin(this); });
}

// Controls are either line edits or combo boxes. The cast is unchecked, so a box of another kind
// added to boxes() needs its own case here and in set_text.
QString pagesrvc::text_of(QWidget* control) const {
    if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text();
    return static_cast<QComboBox*>(control)->currentText();
}

// Setting the edit text rather than an index lets a stored value outside the offered items appear:
// a baud of 9600 is shown although the list stops at 2400.
void pagesrvc::set_text(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else
        static_cast<QComboBox*>(control)->setEditText(text);
}

// The last value known to be in the row, against which store_field compares. Empty when no service
// is shown.
QString pagesrvc::shown_text(const char* field) const {
    for (const auto& [name, value] : stored_)
        if (name == QLatin1String(field)) return value.toString();
    return {};
}

// Rebuilds the list and chooses what to show: the service just added, or else the first one with a
// name.
void pagesrvc::Timer1_Timer() {
    Trap trap("pagesrvc_timer1_timer ");
    // Emptying and filling the list moves its current index, and combo1_Click would otherwise load
    // a service for each move.
    filling_ = true;
    Combo1->clear();
    std::optional<int> first;
    trap([&] {
        for (const store::PagerService& s : store::pager_services(*basCommon::app_db)) {
            // A service without a name cannot be picked from the list.
            if (s.description.isEmpty()) continue;
            Combo1->addItem(s.description, s.id);
            if (!first) first = s.id;
        }
    });
    filling_ = false;
    std::optional<int> show = first;
    // Still set in two cases: OK has just inserted a service, or the dialog was closed while
    // adding. Only the first leaves an ID in added_; the second falls back to the first service.
    if (User::pager_svc_adding != 0) {
        User::pager_svc_adding = 0;
        // The service OK just stored is shown by its own ID, not by a namesake's.
        if (added_) show = added_;
        User::new_pager_svc_name.clear();
    }
    // Used once, so a later refill, such as the one after a delete, starts on the first service
    // again.
    added_.reset();
    trap([&] { show_service(show); });
    // The timer repeats every millisecond until stopped, and each tick would overwrite what the
    // user is typing.
    Timer1->stop();
}

// Loads one row into stored_ and the boxes. Without an ID, or when the row has been deleted
// meanwhile, shown_ stays empty and the boxes are blanked.
void pagesrvc::show_service(std::optional<int> id) {
    filling_ = true;
    shown_.reset();
    stored_.clear();
    if (id) {
        Recordset rs(basCommon::app_db, "select * from pagerservice where ID = ?", {*id});
        if (!rs.at_end()) {
            shown_ = id;
            for (const char* field :
                 {"description", "phone", "password", "baud", "databits", "parity", "stopbits"})
                stored_.emplace_back(QString::fromLatin1(field), rs.text(field));
        }
    }
    Combo1->setCurrentIndex(shown_ ? Combo1->findData(*shown_) : -1);
    // Setting the index to -1 changes nothing when it is -1 already, so a name typed there would
    // otherwise remain.
    if (!shown_) Combo1->setEditText(QString());
    for (const Box& b : boxes())
        set_text(b.control, shown_text(b.field));
    baud->setText(shown_text("baud"));
    databits->setText(shown_text("databits"));
    parity->setText(shown_text("parity"));
    stopbits->setText(shown_text("stopbits"));
    filling_ = false;
}

// Returns false only when an edit could not be stored. While filling, while adding, with no
// service shown or with unchanged text there is nothing to store, and that counts as success, so
// it does not hold up closing.
bool pagesrvc::store_field(const Box& b) {
    if (filling_ || User::pager_svc_adding != 0) return true;
    if (!shown_) {
        log_no_row(b.label);
        return true;
    }
    const QString text = text_of(b.control);
    if (text == shown_text(b.field)) return true;
    try {
        Database& db = *basCommon::app_db;
        // A parameter cannot stand for a column name, so that part is put into the text while the
        // values are bound. An UPDATE that matches no row is no error in SQLite, which is why the
        // count of changed rows is asked right after it.
        db.exec(QStringLiteral("UPDATE pagerservice SET %1 = ? WHERE ID = ?").arg(b.field),
                {text, *shown_});
        // Another workstation may have deleted the service meanwhile.
        if (db.scalar(QStringLiteral("SELECT changes()")).toInt() == 0)
            throw AppError(err::RecordDeleted, QStringLiteral("Record is deleted."));
        // Keeps the copy level with the row. Otherwise the same text would be written again at the
        // next focus change, and a later refusal would put back an older value.
        for (auto& [name, value] : stored_)
            if (name == QLatin1String(b.field)) value = text;
        return true;
    } catch (const std::exception& e) {
        log_failure(QString::fromLatin1(b.label), e);
        if (error_info(e).number == err::RecordDeleted) {
            ui::tell_deleted_elsewhere(what);
            // The list as the file now holds it, on its first service; the boxes still to be
            // stored then show that service's values and store nothing.
            Timer1_Timer();
            return false;
        }
    }
    ui::tell_not_saved(what);
    // With the stored text back in the box, leaving it again finds no difference and does not
    // repeat the failed store.
    filling_ = true;
    set_text(b.control, shown_text(b.field));
    filling_ = false;
    return false;
}

// store_field stands before the && so that it runs for each box even after one has failed; the
// other way round, the first failure would skip the rest.
bool pagesrvc::store_typed() {
    bool all = true;
    for (const Box& b : boxes())
        all = store_field(b) && all;
    return all;
}

void pagesrvc::combo1_Click(int row) {
    // While adding, Combo1 holds the new service's name, and a pick must not load an existing
    // service over the typed values.
    if (filling_ || User::pager_svc_adding != 0 || row < 0) return;
    Trap trap("err_combo1_click ");
    trap([&] { show_service(Combo1->itemData(row).toInt()); });
}

// While adding, store_field returns at once, so the pick only reaches the hidden box and OK reads
// the list itself.
void pagesrvc::combo3_Click() {
    baud->setText(Combo3->currentText());
    store_field(boxes()[2]);
}

void pagesrvc::Combo4_Click() {
    databits->setText(Combo4->currentText());
    store_field(boxes()[3]);
}

void pagesrvc::Combo5_Click() {
    parity->setText(Combo5->currentText());
    store_field(boxes()[4]);
}

void pagesrvc::Combo6_Click() {
    stopbits->setText(Combo6->currentText());
    store_field(boxes()[5]);
}

void pagesrvc::Text2_LostFocus() {
    store_field(boxes()[0]);
}

void pagesrvc::Text3_LostFocus() {
    store_field(boxes()[1]);
}

void pagesrvc::addpager_Click() {
    Trap trap("pagesrvc_addpager_click ");
    // What was typed into the shown service and not yet stored goes first.
    if (!store_typed()) return;
    // shown_ and stored_ still describe the earlier service. From here this flag keeps the blanked
    // boxes from being stored into its row.
    User::pager_svc_adding = 1;
    filling_ = true;
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Text2->clear();
    Text3->clear();
    for (QComboBox* list : {Combo3, Combo4, Combo6, Combo5}) {
        list->setCurrentIndex(-1);
        list->setEditText(QString());
    }
    for (QLineEdit* hidden : {baud, databits, parity, stopbits})
        hidden->clear();
    filling_ = false;
    // Moved before the buttons are hidden, since hiding the focused Add button would make Qt
    // choose the next widget itself.
    Combo1->setFocus();
    deletepager->hide();
    addpager->hide();
}

// Leaves the boxes as they are; the caller has to show a service next, or the abandoned values
// would look like edits of the old one.
void pagesrvc::end_adding() {
    User::pager_svc_adding = 0;
    deletepager->show();
    addpager->show();
}

// Outside adding, the edits are mostly stored already, and OK stores what is left and closes.
// While adding, it inserts the new service and keeps the dialog open on it.
void pagesrvc::pagerok_Click() {
    if (User::pager_svc_adding == 0) {
        if (!closing_.may_close(store_typed())) return;
        forms::close_form(this);
        return;
    }
    const QString name = Combo1->currentText();
    const struct {
        QString text;
        const char* message;
    } checks[] = {
        {name, "You must give a name to this pager service."},
        {Text2->text(), "You must indicate the phone number of this pager service."},
        {Combo3->currentText(), "You must indicate the baud rate of this pager service."},
        {Combo4->currentText(), "You must indicate the data bits for this pager service."},
        {Combo5->currentText(), "You must indicate the parity of this pager service."},
        {Combo6->currentText(), "You must indicate the stop bits of this pager service."},
    };
    // Stops at the first gap: with both phone and parity empty, only the phone message appears.
    // The password is not checked and may be empty.
    for (const auto& check : checks) {
        if (check.text.isEmpty()) {
            ui::msg_box(check.message);
            return;
        }
    }
    qint64 id = 0;
    const bool stored = settings::store_or_tell(label_ok, what, [&] {
        Database& db = *basCommon::app_db;
        db.exec("INSERT INTO pagerservice (description, baud, databits, parity, stopbits, phone, "
                "password, protocal) VALUES (?, ?, ?, ?, ?, ?, ?, '-1')",
                {name, Combo3->currentText(), Combo4->currentText(), Combo5->currentText(),
                 Combo6->currentText(), Text2->text(), Text3->text()});
        // The refill looks the service up by this value as its ID. It is read on the inserting
        // connection, before another insert can change it.
        id = db.scalar("SELECT last_insert_rowid()").toLongLong();
    });
    // A new service that was not stored stays in Adding with its values.
    if (!stored) return;
    User::new_pager_svc_name = name;
    // The adding flag is deliberately still set: the timer tick needs it to choose added_, and
    // until then it keeps the boxes from storing into the earlier service.
    added_ = int(id);
    deletepager->show();
    addpager->show();
    Combo1->clear();
    Timer1->start();
}

// While adding, drops the typed values and goes back to the first listed service. Otherwise it
// takes nothing back: edits were stored as the boxes were left, and a pending one is stored now,
// as OK would do.
void pagesrvc::cancelpager_Click() {
    Trap trap("pagesrvc_cancelpager_click ");
    if (User::pager_svc_adding != 0) {
        end_adding();
        trap([&] {
            // An empty list gives no ID, and show_service then blanks the boxes.
            show_service(Combo1->count() > 0 ? std::optional<int>(Combo1->itemData(0).toInt())
                                             : std::nullopt);
        });
        return;
    }
    if (!closing_.may_close(store_typed())) return;
    forms::close_form(this);
}

// Differs from the Cancel button only while adding: Cancel returns to the list, whereas this
// closes the dialog.
void pagesrvc::reject() {
    if (User::pager_svc_adding != 0) {
        // Only OK stores a new service; the next opening's fill leaves Adding.
        forms::close_form(this);
        return;
    }
    cancelpager_Click();
}

void pagesrvc::deletepager_Click() {
    Trap trap("pagesrvc_deletepager_click ");
    if (!shown_) {
        log_no_row("pagesrvc_deletepager_click ");
        return;
    }
    // The row of the shown ID, not the first of its name.
    const int id = *shown_;
    if (!trap([&] { basCommon::app_db->exec("DELETE FROM pagerservice WHERE ID = ?", {id}); })) {
        ui::tell_not_deleted(what);
        return;
    }
    filling_ = true;
    Combo1->clear();
    filling_ = false;
    // added_ is empty here, so the refill shows the first service that is left.
    Timer1->start();
}
