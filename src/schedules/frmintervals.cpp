/*
 * Lets a user edit numbered SchInterval rows through one page of controls under a row of tabs, the
 * tab index being the row's schID. datschedule holds the row shown. Leaving a tab and closing the
 * window take the same path: schedule_values gathers the controls, schedule_checks and
 * schedule_conflict may refuse them, and only then is the row stored. A refusal puts the old tab
 * back or keeps the window open. previous_tab_, revertingTab and closing_ carry this state between
 * the Qt signals, which can re-enter the handlers.
 */
#include "schedules/frmintervals.h"
#include "pictures/devicepictures.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "schedules/dayview.h"
#include "schedules/numberpick.h"
#include "schedules/onetimeupkeep.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/devicegate.h"
#include "startup/mainwindowface.h"
#include "startup/rowwrite.h"
#include "startup/scheduledates.h"
#include "startup/timebar.h"
#include "store/datasource.h"
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>

namespace {

// Shared by Form_Load, Form_Unload and optionalldates_Click, so an entry under this label does not
// tell by itself which of them failed.
const QString label_load = QStringLiteral("frmintervals_form_load ");
// Gives every row of the user, including those that have no tab; Form_Load sorts them out by
// schID.
const QString user_rows =
    QStringLiteral("select * from SchInterval where Peopleid = ? order by schID");
const QString one_row =
    QStringLiteral("select * from SchInterval where Peopleid = ? and schID = ?");

QLabel* label_at(QWidget* parent, const char* name, const QString& text, double left, double top,
                 double width, double height = 255) {
    auto* l = named(new QLabel(text, parent), name);
    ui::place_twips(l, left, top, width, height);
    return l;
}

// Returns the widget it has placed, so that a control can be made, named, placed and assigned in
// one expression.
template <class W> W* at(W* w, double left, double top, double width, double height) {
    ui::place_twips(w, left, top, width, height);
    return w;
}

QLabel* picture(QWidget* parent, const char* name, const QPixmap& pm, double left, double top) {
    auto* p = named(new QLabel(parent), name);
    p->setPixmap(pm);
    ui::place_twips(p, left, top, 480, 480);
    return p;
}

// The button has an icon and no caption, so the same text serves as its accessible name and its
// tooltip. It starts disabled; the handler of the device's tick enables it together with the
// number box.
QPushButton* book_button(QWidget* parent, const char* name, const QString& accessible,
                         double left, double top) {
    auto* b = named(new QPushButton(parent), name);
    b->setIcon(devicepictures::address_book());
    b->setAccessibleName(accessible);
    b->setToolTip(accessible);
    b->setAutoDefault(false);
    b->setEnabled(false);
    ui::place_twips(b, left, top, 375, 375);
    return b;
}

QDateEdit* date_picker(QWidget* parent, const char* name, double left, double top) {
    auto* d = named(new QDateEdit(parent), name);
    d->setCalendarPopup(true);
    d->setDisplayFormat("MM/dd/yyyy");
    ui::place_twips(d, left, top, 1695, 315);
    return d;
}

} // namespace

frmintervals::frmintervals() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle("Interval Schedules");

    // Three sources, so that side queries never move the bound row: datschedule feeds the
    // controls, datschedule2 reads the system table during a tab switch, and datconflict is lent
    // to schedule_conflict.
    datschedule = named(new DataSource(this), "datschedule");
    datschedule2 = named(new DataSource(this), "datschedule2");
    datconflict = named(new DataSource(this), "datconflict");

    // Ten tabs over one page: the tab chosen is the schedule the controls show.
    tabintervals = named(new QTabBar(this), "tabintervals");
    tabintervals->setUsesScrollButtons(true);
    tabintervals->setExpanding(false);
    tabintervals->setElideMode(Qt::ElideNone);
    for (int k = 0; k < schedule_count; ++k)
        tabintervals->addTab("Schedule " + QString::number(k + 1));
    ui::place_twips(tabintervals, 120, 120, 6975, 360);
    panel = named(new QFrame(this), "panel");
    panel->setFrameShape(QFrame::StyledPanel);
    ui::place_twips(panel, 120, 480, 6975, 4695);

    // The when of the schedule.
    framewhen = at(named(new QGroupBox(panel), "framewhen"), 120, 60, 3435, 4515);
    Label1 = label_at(framewhen, "Label1", "Apply to the following weekday(s) :", 120, 240, 3195);
    auto tick = [&](const char* name, const char* caption, double left, double top) {
        return at(named(new QCheckBox(caption, framewhen), name), left, top, 1035, 255);
    };
    checkmon = tick("checkmon", "Mon.", 240, 540);
    checktues = tick("checktues", "Tues.", 240, 800);
    checkwed = tick("checkwed", "Wed.", 240, 1060);
    checkthurs = tick("checkthurs", "Thurs.", 1320, 540);
    checkfri = tick("checkfri", "Fri.", 1320, 800);
    checksat = tick("checksat", "Sat.", 1320, 1060);
    checksun = tick("checksun", "Sun.", 2400, 540);
    Label2 = label_at(framewhen, "Label2", "For the following hour range:", 120, 1440, 3195);
    Label3 = label_at(framewhen, "Label3", "Start Time :", 240, 1770, 1035);
    starttimebar =
        new TimeBar(framewhen, "txtstarttime", "vscrollstarttime", datschedule, "starttime",
                    "frmintervals_vscrollstarttime_change ", 99);
    starttimebar->place(1320, 1740);
    // The TimeBar made the box and the scroll bar. These members only point at its parts, so they
    // can be used no earlier than here.
    txtstarttime = starttimebar->box;
    vscrollstarttime = starttimebar->bar;
    Label6 = label_at(framewhen, "Label6", "End Time :", 240, 2130, 1035);
    endtimebar = new TimeBar(framewhen, "txtendtime", "vscrollendtime", datschedule, "endtime",
                             "frmintervals_vscrollendtime_change ", 4);
    endtimebar->place(1320, 2100);
    txtendtime = endtimebar->box;
    vscrollendtime = endtimebar->bar;
    Label3->setBuddy(txtstarttime);
    Label6->setBuddy(txtendtime);
    vscrollstarttime->setAccessibleName("Start time");
    vscrollendtime->setAccessibleName("End time");
    Label7 = label_at(framewhen, "Label7", "And the following date range:", 120, 2580, 3195);
    optionalldates =
        at(named(new QRadioButton("All dates", framewhen), "optionalldates"), 240, 2880, 2895, 255);
    optionspecificdates =
        at(named(new QRadioButton("Specific date range :", framewhen), "optionspecificdates"),
           240, 3180, 2895, 255);
    dateoptions = new QButtonGroup(this);
    dateoptions->addButton(optionalldates);
    dateoptions->addButton(optionspecificdates);
    lblfrom = label_at(framewhen, "lblfrom", "FROM :", 480, 3570, 795);
    fromdatecombo = date_picker(framewhen, "fromdatecombo", 1320, 3540);
    lblto = label_at(framewhen, "lblto", "TO :", 480, 3990, 795);
    todatecombo = date_picker(framewhen, "todatecombo", 1320, 3960);
    lblfrom->setBuddy(fromdatecombo);
    lblto->setBuddy(todatecombo);

    // The where.
    framewhere = at(named(new QGroupBox(panel), "framewhere"), 3675, 60, 3180, 4515);
    Label8 = label_at(framewhere, "Label8", "To the following device(s):", 120, 240, 2940);
    // The tick has no caption of its own, the text beside it being a separate label, so the device
    // is named for screen readers here.
    auto device_tick = [&](const char* name, const QString& accessible, double top) {
        auto* t = at(named(new QCheckBox(framewhere), name), 720, top, 255, 255);
        t->setAccessibleName(accessible);
        return t;
    };
    auto number_box = [&](const char* name, double top) {
        auto* b = at(named(new QLineEdit(framewhere), name), 1020, top, 1575, 315);
        b->setEnabled(false);
        return b;
    };
    pagerpicture = picture(framewhere, "pagerpicture", devicepictures::pager(), 120, 600);
    pageroption = device_tick("pageroption", "Pager", 720);
    Label4 = label_at(framewhere, "Label4", "", 1020, 600, 2040, 510);
    Label4->setWordWrap(true);
    faxpicture = picture(framewhere, "faxpicture", devicepictures::fax(), 120, 1260);
    faxoption = device_tick("faxoption", "Fax", 1380);
    faxlabel = label_at(framewhere, "faxlabel", "FAX #:", 1020, 1230, 2040);
    txtfaxnumber = number_box("txtfaxnumber", 1470);
    sscmdfaxaddress = book_button(framewhere, "sscmdfaxaddress",
                                  "Fax numbers from the address book", 2655, 1440);
    phonepicture = picture(framewhere, "phonepicture", devicepictures::telephone(), 120, 1980);
    SSCheck2 = device_tick("SSCheck2", "Telephone", 2100);
    Label5 = label_at(framewhere, "Label5", "Phone #:", 1020, 1950, 2040);
    Text1 = number_box("Text1", 2190);
    sscmdfaxaddress2 = book_button(framewhere, "sscmdfaxaddress2",
                                   "Phone numbers from the address book", 2655, 2160);
    emailpicture = picture(framewhere, "emailpicture", devicepictures::email(), 120, 2700);
    SSCheck1 = device_tick("SSCheck1", "E-mail", 2820);
    Label10 = label_at(framewhere, "Label10", "Email address:", 1020, 2670, 2040);
    Text2 = number_box("Text2", 2910);
    SSCmdfaxaddress3 = book_button(framewhere, "SSCmdfaxaddress3",
                                   "E-mail addresses from the address book", 2655, 2880);
    faxlabel->setBuddy(txtfaxnumber);
    Label5->setBuddy(Text1);
    Label10->setBuddy(Text2);
    Label9 = label_at(framewhere, "Label9", "Schedule Name:", 120, 3540, 1455);
    txtschedulename = at(named(new QLineEdit(framewhere), "txtschedulename"), 1620, 3510, 1455, 315);
    txtschedulename->setMaxLength(11);
    Label9->setBuddy(txtschedulename);
    checkactive = at(named(new QCheckBox("This schedule is active", framewhere), "checkactive"),
                     120, 3990, 2895, 255);

    Command1 = at(named(new QPushButton("&OK", this), "Command1"), 6000, 5280, 1095, 375);
    // Neither this button nor the book buttons take autoDefault, so Enter in a text box does not
    // press one of them and close the window or open the picker.
    Command1->setAutoDefault(false);

    // 7335 by 6180 twips with its border and title bar.
    ui::fix_size(this, ui::twips_to_px(7215), ui::twips_to_px(5805));

    // Every control but the name box is bound from the start; the name box is bound by the
    // opening, once the tabs are named.
    const std::pair<QCheckBox*, const char*> ticks[] = {
        {checkmon, "mon"},        {checktues, "tue"},     {checkwed, "wed"},
        {checkthurs, "thu"},      {checkfri, "fri"},      {checksat, "sat"},
        {checksun, "sun"},        {pageroption, "pagersend"}, {faxoption, "faxsend"},
        {SSCheck2, "callsend"},   {SSCheck1, "emailsend"}, {checkactive, "active"},
    };
    // The date choice and the two times are not in this table: schd_refresh has to show them after
    // each opening of a row.
    for (const auto& [box, field] : ticks)
        datschedule->bind(box, field);
    datschedule->bind(fromdatecombo, "startdate");
    datschedule->bind(todatecombo, "enddate");
    datschedule->bind(txtfaxnumber, "faxnumber");
    datschedule->bind(Text1, "callnumber");
    datschedule->bind(Text2, "fwdemailaddress");

    // The signal tells only the new index, so previous_tab_ remembers the one left. Going from 2
    // to 5 calls the handler with 2 and leaves 5 here. If the switch is refused, the tab bar is
    // set back and this runs again inside the first call, which returns previous_tab_ to 2.
    connect(tabintervals, &QTabBar::currentChanged, this, [this](int) {
        const int previous = previous_tab_;
        previous_tab_ = tabintervals->currentIndex();
        tabintervals_Click(previous);
    });
    // A change of choice toggles both buttons, one off and one on. Acting on the one that goes on
    // runs one handler for each change.
    connect(optionalldates, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optionalldates_Click();
    });
    connect(optionspecificdates, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optionspecificdates_Click();
    });
    // toggled, unlike clicked, also comes when code sets the tick, so a stored tick can enable its
    // number box just as the user's click does.
    connect(faxoption, &QCheckBox::toggled, this, &frmintervals::faxoption_Click);
    connect(SSCheck2, &QCheckBox::toggled, this, &frmintervals::SSCheck2_Click);
    connect(SSCheck1, &QCheckBox::toggled, this, &frmintervals::SSCheck1_Click);
    connect(sscmdfaxaddress, &QPushButton::clicked, this, &frmintervals::sscmdfaxaddress_Click);
    connect(sscmdfaxaddress2, &QPushButton::clicked, this, &frmintervals::sscmdfaxaddress2_Click);
    connect(SSCmdfaxaddress3, &QPushButton::clicked, this, &frmintervals::SSCmdfaxaddress3_Click);
    connect(txtschedulename, &QLineEdit::textChanged, this, &frmintervals::txtschedulename_Change);
    connect(Command1, &QPushButton::clicked, this, &frmintervals::Command1_Click);
    events::on_lost_focus(fromdatecombo, [this] { fromdatecombo_LostFocus(); });
    events::on_lost_focus(todatecombo, [this] { todatecombo_LostFocus(); });
    events::on_key_up(txtstarttime, [this](QKeyEvent*) { txtstarttime_KeyUp(); });
}

// The order matters: the data path before any query, the tab names before the name box is bound,
// and the row opened before schd_refresh reads it. Each step has its own trap, so one that fails
// does not stop the next.
void frmintervals::Form_Load() {
    Trap trap(label_load);
    trap([&] {
        if (forms::is_loaded("setup")) ui::place_at_offset(this, forms::get("setup"), 100, 400);
    });
    trap([&] {
        datschedule->DatabaseName = User::data_path;
        datschedule2->DatabaseName = User::data_path;
        datconflict->DatabaseName = User::data_path;
    });
    // The tabs take the rows' names. The walk reads the rows apart from the bound controls,
    // so that they never show the download schedule's row.
    trap([&] {
        Recordset rs(User::data_path, user_rows, {User::cur_user_id});
        for (; !rs.at_end(); rs.move_next()) {
            const int sch_id = rs.field("schID").toInt();
            const QString name = rs.text("schdname");
            // The range test skips the download schedule, whose schID is -1, and any number
            // without a tab. A row with schID 2 and a name renames the third tab; an empty name
            // leaves "Schedule 3" standing.
            if (sch_id >= 0 && sch_id < schedule_count && !name.isEmpty())
                tabintervals->setTabText(sch_id, name);
        }
    });
    trap([&] { datschedule->bind(txtschedulename, "schdname"); });
    trap([&] {
        // Tab 0 has been current since the first addTab, so this sends no currentChanged and the
        // row must be opened by the explicit call.
        tabintervals->setCurrentIndex(0);
        open_schedule(0);
    });
    schd_refresh();
}

// Fills in one_row, whose markers take the user id first and the schID second. It leaves the time
// bars and the date choice alone, so a call of schd_refresh has to follow.
void frmintervals::open_schedule(int sch_id) {
    datschedule->RecordSource = one_row;
    datschedule->Parameters = {User::cur_user_id, sch_id};
    datschedule->refresh();
}

void frmintervals::schd_refresh() {
    Trap trap("frmintervals_schd_refresh ");
    // Taken before any control is touched, because checking a date option can run its handler,
    // which works on the same data source. A value that could not be read stays an invalid
    // QVariant, and for alldates that counts as false: the specific range is chosen.
    QVariant alldates, start, end;
    trap([&] {
        Recordset& rs = datschedule->recordset();
        alldates = rs.field("alldates");
        start = rs.field("starttime");
        end = rs.field("endtime");
    });
    trap([&] {
        if (alldates.toBool())
            optionalldates->setChecked(true);
        else
            optionspecificdates->setChecked(true);
    });
    trap([&] { starttimebar->load(start); });
    trap([&] { endtimebar->load(end); });
    trap([&] {
        Recordset& rs = datschedule->recordset();
        const std::pair<QLineEdit*, const char*> numbers[] = {
            {txtfaxnumber, "faxnumber"}, {Text1, "callnumber"}, {Text2, "fwdemailaddress"}};
        for (const auto& [box, field] : numbers) {
            const QString text = rs.text(field);
            // An empty number is not written, so the box keeps what the binding put there.
            if (!text.isEmpty()) {
                box->setText(text);
                box->update();
            }
        }
    });
    trap([&] { apply_switches(); });
}

// Asks device_gate about each device and closes the row of controls of those that are not open:
// the tick is greyed and the label shows the gate's text in place of its own. For an open device
// only the tick is touched, so its box and book button stay as the tick's handler set them.
void frmintervals::apply_switches() {
    struct Row {
        Device device;
        QCheckBox* tick;
        QLabel* label;
        QLineEdit* box;
        QPushButton* book;
    };
    const Row rows[] = {
        {Device::Pager, pageroption, Label4, nullptr, nullptr},
        {Device::Fax, faxoption, faxlabel, txtfaxnumber, sscmdfaxaddress},
        {Device::Telephone, SSCheck2, Label5, Text1, sscmdfaxaddress2},
        {Device::Email, SSCheck1, Label10, Text2, SSCmdfaxaddress3},
    };
    for (const Row& r : rows) {
        const DeviceGate gate = device_gate(r.device);
        // A closed device keeps showing its stored tick; nothing shows a hidden box again.
        r.tick->setEnabled(gate.open);
        if (gate.open) continue;
        // The pager has neither box nor book button. The other rows have both, so testing the box
        // covers the button too.
        if (!gate.box_visible && r.box) {
            r.box->hide();
            r.book->hide();
        }
        r.label->setWordWrap(true);
        // The number labels are made 255 twips high, one line. The gate's text may need to wrap,
        // so the label is given twice that.
        r.label->resize(r.label->width(), ui::twips_to_px(510));
        r.label->setText(gate.text);
    }
}

// Reads the controls and not the stored row, so the checks see edits that are not saved yet.
// During a tab switch the controls still show the schedule being left, because the new row is
// opened only after the checks.
ScheduleValues frmintervals::schedule_values(ScheduleCaller caller) const {
    ScheduleValues v;
    v.caller = caller;
    v.specific_dates = optionspecificdates->isChecked();
    v.from = fromdatecombo->date();
    v.to = todatecombo->date();
    v.start = txtstarttime->text();
    v.end = txtendtime->text();
    const QCheckBox* days[] = {checkmon, checktues, checkwed, checkthurs,
                               checkfri, checksat,  checksun};
    // The order of the array above fixes the index: 0 is Monday, 5 is Saturday and 6 is Sunday.
    for (std::size_t d = 0; d < 7; ++d) v.weekdays[d] = days[d]->isChecked();
    v.active = checkactive->isChecked();
    v.pager = pageroption->isChecked();
    v.fax = faxoption->isChecked();
    v.call = SSCheck2->isChecked();
    v.email = SSCheck1->isChecked();
    v.fax_number = txtfaxnumber->text();
    v.call_number = Text1->text();
    v.email_address = Text2->text();
    // A device switched off by the administrator keeps its stored tick and shows no number box:
    // its number cannot be mended here, so it cannot hold the user either.
    v.fax_open = device_gate(Device::Fax).open;
    v.call_open = device_gate(Device::Telephone).open;
    v.email_open = device_gate(Device::Email).open;
    return v;
}

// Finds the control that gets the focus after a refusal. Both callers use the result without
// testing it, so a new ScheduleInput value needs its own case here.
QWidget* frmintervals::control_of(ScheduleInput input) const {
    switch (input) {
    case ScheduleInput::FromDate:
        return fromdatecombo;
    case ScheduleInput::StartTime:
        return txtstarttime;
    // Stands for the whole group of weekday ticks, being the first of them.
    case ScheduleInput::Monday:
        return checkmon;
    case ScheduleInput::FaxNumber:
        return txtfaxnumber;
    case ScheduleInput::CallNumber:
        return Text1;
    case ScheduleInput::EmailAddress:
        return Text2;
    case ScheduleInput::Pager:
        return pageroption;
    }
    return nullptr;
}

// The flag must be up before the index changes, since setCurrentIndex runs tabintervals_Click
// before it returns, and that call takes the flag down again. previous_tab must differ from the
// current tab: without a change there is no signal, and the flag would swallow the user's next
// switch.
void frmintervals::revert_tab(int previous_tab) {
    revertingTab = true;
    tabintervals->setCurrentIndex(previous_tab);
}

// Runs when the tab bar already shows the new tab while the controls and datschedule still hold
// the old schedule. It checks and stores the old one, then opens the new one. Each early return
// after a refusal goes through revert_tab, so that tab and controls agree again.
void frmintervals::tabintervals_Click(int previous_tab) {
    if (revertingTab) {
        revertingTab = false;
        return;
    }
    Trap trap("frmintervals_tabintervals_click ");
    const ScheduleValues values = schedule_values(ScheduleCaller::TabSwitch);
    if (const auto refusal = schedule_checks(values)) {
        trap([&] { ui::msg_box(refusal->message); });
        trap([&] { control_of(refusal->input)->setFocus(); });
        revert_tab(previous_tab);
        return;
    }
    std::optional<ScheduleConflict> conflict;
    // previous_tab is the schID of the schedule on the controls; currentIndex() would already name
    // the one being opened.
    trap([&] { conflict = schedule_conflict(*datconflict, values, previous_tab); });
    if (conflict) {
        trap([&] { ui::msg_box(conflict->message(ScheduleCaller::TabSwitch)); });
        revert_tab(previous_tab);
        return;
    }

    // The schedule left is stored with the installation's download interval.
    QVariant pollmin;
    // If the system table cannot be read, pollmin stays invalid and the row is stored below
    // without touching its interval.
    trap([&] {
        datschedule2->RecordSource = "select * from system";
        datschedule2->Parameters = {};
        datschedule2->refresh();
        pollmin = datschedule2->recordset().field("sysgoschmin");
    });
    // In a trap of its own, so that the source is closed even when the read above has failed.
    trap([&] { datschedule2->close(); });
    const bool stored = trap([&] {
        if (pollmin.isValid())
            datschedule->update_record_with({{"pollmin", pollmin}});
        else
            datschedule->update_record();
    });
    // The trap returns false for a failed step and keeps its error number, which separates a row
    // that is gone from one that could not be written. Only the second case holds the user on the
    // old tab, since only there is something left to save.
    if (!stored && trap.last_number() == err::RecordDeleted) {
        // Nothing left to store it into: told once, and the tab chosen is shown.
        trap([&] { ui::tell_deleted_elsewhere("schedule"); });
    } else if (!stored) {
        // The user's edits are not lost behind a switch that looks like a success.
        trap([&] { ui::tell_not_saved("schedule"); });
        revert_tab(previous_tab);
        return;
    }
    // Must come after the store: opening the new row replaces the one the controls are bound to.
    trap([&] { open_schedule(tabintervals->currentIndex()); });
    schd_refresh();
}

// Put together anew for each call from the form's own controls, so it carries nothing from one
// handler to the next.
ScheduleDates frmintervals::dates() const {
    return {optionalldates, optionspecificdates, lblfrom, lblto, fromdatecombo, todatecombo,
            datschedule};
}

void frmintervals::optionalldates_Click() {
    // Logged under the opening's label, as it always was.
    dates().choose_all(label_load);
}

void frmintervals::optionspecificdates_Click() {
    dates().choose_specific("frmintervals_optionspecificdates_click");
}

// Runs when the picker loses the focus, not at each change, so a date that is still being typed is
// not handed on part by part.
void frmintervals::fromdatecombo_LostFocus() {
    dates().write_date(fromdatecombo, "startdate", "frmintervals_fromdatecombo_lostfocus");
}

void frmintervals::todatecombo_LostFocus() {
    dates().write_date(todatecombo, "enddate", "frmintervals_todatecombo_lostfocus ");
}

void frmintervals::faxoption_Click() {
    // Silent, and it ends at its first failing step.
    Trap trap = Trap::silent();
    const bool on = faxoption->isChecked();
    if (!trap([&] {
            txtfaxnumber->setEnabled(on);
            sscmdfaxaddress->setEnabled(on);
        }))
        return;
    // Comes after the enabling, because a disabled box cannot take the focus. Unticking leaves the
    // focus where it is.
    if (on) trap([&] { txtfaxnumber->setFocus(); });
}

// Differs from the fax and e-mail handlers in that it does not move the focus to its box.
void frmintervals::SSCheck2_Click() {
    Trap trap("frmintervals_sscheck2_click ");
    const bool on = SSCheck2->isChecked();
    trap([&] { Text1->setEnabled(on); });
    trap([&] { sscmdfaxaddress2->setEnabled(on); });
}

void frmintervals::SSCheck1_Click() {
    Trap trap("frmintervals_sscheck1_click ");
    const bool on = SSCheck1->isChecked();
    trap([&] { Text2->setEnabled(on); });
    trap([&] { SSCmdfaxaddress3->setEnabled(on); });
    if (on) trap([&] { Text2->setFocus(); });
}

// A book button fills its box only when the picker was closed by OK; the number is stored with
// the row's next update.
void frmintervals::sscmdfaxaddress_Click() {
    Trap trap("frmintervals_sscmdfaxaddress_click ");
    trap([&] {
        // The text names the picker's mode and has to match an entry in the picker's table, here
        // "fax"; the other two buttons use "telephone" and "email". Without a result the box keeps
        // its number.
        if (auto number = pick_number("fax")) txtfaxnumber->setText(*number);
    });
}

void frmintervals::sscmdfaxaddress2_Click() {
    Trap trap("frmintervals_sscmdfaxaddress2_click ");
    trap([&] {
        if (auto number = pick_number("telephone")) Text1->setText(*number);
    });
}

void frmintervals::SSCmdfaxaddress3_Click() {
    Trap trap("frmintervals_sscmdafaxaddress3_click");
    trap([&] {
        if (auto number = pick_number("email")) Text2->setText(*number);
    });
}

void frmintervals::txtschedulename_Change() {
    Trap trap("frmintervals_txtschedulename_change ");
    // Keeps the tab in step with the box while the user types. After a switch the current tab is
    // already the new one, so a name loaded from its row goes to the right tab.
    trap([&] { tabintervals->setTabText(tabintervals->currentIndex(), txtschedulename->text()); });
}

// Treats the text as three parts of two characters, starting at 0, 3 and 6, and selects the one
// the caret is in, so that the next key typed replaces it. A caret at 4 or 5 selects characters 3
// and 4; one at 6 or beyond selects the last part.
void frmintervals::txtstarttime_KeyUp() {
    Trap trap("frmintervals_txtstarttime_keyup ");
    int caret = 0; // a caret that cannot be read selects the hour
    trap([&] { caret = txtstarttime->cursorPosition(); });
    trap([&] {
        if (caret < 3)
            txtstarttime->setSelection(0, 2);
        else if (caret <= 5)
            txtstarttime->setSelection(3, 2);
        else
            txtstarttime->setSelection(6, 2);
    });
}

void frmintervals::vscrollstarttime_Change() {
    starttimebar->Change();
}

void frmintervals::vscrollendtime_Change() {
    endtimebar->Change();
}

// Only asks the window to close. The checks and the store happen in closeEvent, so OK can be
// refused like any other way out.
void frmintervals::Command1_Click() {
    close();
}

// Sets cancel to true when the window has to stay open. Once the checks have passed nothing
// cancels any more: a failing store, upkeep or day view does not hold the window.
void frmintervals::Form_Unload(bool& cancel) {
    cancel = false;
    Trap trap(label_load);
    const ScheduleValues values = schedule_values(ScheduleCaller::Close);
    if (const auto refusal = schedule_checks(values)) {
        trap([&] { ui::msg_box(refusal->message); });
        trap([&] { control_of(refusal->input)->setFocus(); });
        cancel = true;
        return;
    }
    std::optional<ScheduleConflict> conflict;
    trap([&] {
        // Here the current tab is the schedule on the controls, unlike in a tab switch, where the
        // previous one has to be passed.
        conflict = schedule_conflict(*datconflict, values, tabintervals->currentIndex());
    });
    if (conflict) {
        trap([&] { ui::msg_box(conflict->message(ScheduleCaller::Close)); });
        cancel = true;
        return;
    }
    // Stored first, so that the upkeep and the day view see the schedule as the user leaves
    // it. A store that fails is told, and the close goes on with the rows as stored.
    if (!trap([&] { datschedule->update_record(); })) {
        if (trap.last_number() == err::RecordDeleted)
            trap([&] { ui::tell_deleted_elsewhere("schedule"); });
        else
            trap([&] { ui::tell_not_saved("schedule"); });
    }

    auto* main = MainWindowFace::if_loaded();
    // Made only after the message boxes above, and it lasts until the method returns, so it covers
    // the upkeep and the reload of the day view.
    ui::WaitCursor hourglass;
    trap([&] {
        // Works through the connection of the row shown. It comes before load_day_view so that the
        // day view is filled from the rows as the upkeep leaves them.
        keep_one_time_entries(*datschedule->recordset().database(), trap, appclock::today());
    });
    // Without a main window there is no selected date, and a null QDate is passed.
    trap([&] { load_day_view(main ? main->selected_date() : QDate()); });
}

void frmintervals::closeEvent(QCloseEvent* event) {
    // The closing steps have already passed, so a further close event goes straight to QDialog and
    // does not check and store a second time.
    if (closing_) {
        QDialog::closeEvent(event);
        return;
    }
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    // Must be set before the base class is called: QDialog::closeEvent calls reject() on a visible
    // dialog, and with the flag still down that would call close() again and repeat the closing
    // steps.
    closing_ = true;
    QDialog::closeEvent(event);
}

// Esc arrives here without a close event, so it is turned into close() to pass the checks and the
// store. Once closing_ is set, the call comes from the closing itself and the dialog may finish.
void frmintervals::reject() {
    if (closing_)
        QDialog::reject();
    else
        close();
}
