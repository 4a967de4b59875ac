/*
 * Edits the current user's e-mail download schedule, kept in the SchInterval row with schID -1.
 * The constructor builds the controls, binds some of them to the data source and connects the
 * handlers; Form_Load then fills them from the row and sets loaded_ last, so that changes made by
 * loading are not taken for the user's. Date changes are handed to ScheduleDates as they happen,
 * while the polling interval, the on/off choice and the weekday boxes are stored when the window
 * closes. OK, Escape and other ways of closing all lead through closeEvent, which calls
 * Form_Unload and may keep the window open when the store fails.
 */
#include "schedules/frmemailsch.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/intervallists.h"
#include "startup/scheduledates.h"
#include "startup/timebar.h"
#include "store/datasource.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

namespace {

// Names and places a new control and hands it back, so that creation, placement and assignment fit
// one statement. Measures are in twips, and the default height suits a one-line label or button.
template <class W> W* at(W* w, const char* name, double left, double top, double width,
                         double height = 255) {
    w->setObjectName(QString::fromLatin1(name));
    ui::place_twips(w, left, top, width, height);
    return w;
}

} // namespace

frmemailsch::frmemailsch() {
    setAttribute(Qt::WA_DeleteOnClose);
    // No minimise, maximise or close box: OK is the way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setWindowTitle("Email download schedule");
    // Created before the time bars, which take it in their constructors.
    datschedule = named(new DataSource(this), "datschedule");

    Option2 = at(new QRadioButton("Do NOT update my inbox", this), "Option2", 240, 240, 3975);
    Option1 = at(new QRadioButton("Update my inbox every:", this), "Option1", 240, 720, 3975);
    updateoptions = new QButtonGroup(this);
    updateoptions->addButton(Option2);
    updateoptions->addButton(Option1);

    frame1 = at(new QFrame(this), "frame1", 480, 960, 3975, 5175);
    frame1->setFrameShape(QFrame::StyledPanel);
    Combo1 = at(new QComboBox(frame1), "Combo1", 240, 200, 855, 315);
    Label4 = at(new QLabel("hours and", frame1), "Label4", 1200, 240, 915);
    Combo2 = at(new QComboBox(frame1), "Combo2", 2160, 200, 855, 315);
    Label8 = at(new QLabel("minutes.", frame1), "Label8", 3120, 240, 795);
    // The captions stand after the lists and read as parts of a sentence, so the lists get names
    // that make sense on their own to a screen reader.
    Combo1->setAccessibleName("Hours");
    Combo2->setAccessibleName("Minutes");
    Label4->setBuddy(Combo1);
    Label8->setBuddy(Combo2);

    Label7 = at(new QLabel("For the following hour range:", frame1), "Label7", 240, 840, 3495);
    // The design's 480 leaves "Start Time :" too little room in our type size.
    Label1 = at(new QLabel("Start Time :", frame1), "Label1", 240, 1230, 1065);
    starttimebar = new TimeBar(frame1, "txtstarttime", "vscrollstarttime", datschedule,
                               "starttime", QString(), 99);
    starttimebar->place(1320, 1200, 2640);
    Label2 = at(new QLabel("End Time :", frame1), "Label2", 240, 1590, 1065);
    endtimebar = new TimeBar(frame1, "txtendtime", "vscrollendtime", datschedule, "endtime",
                             "frmintervals_vscrollendtime_change ", 4);
    endtimebar->place(1320, 1560, 2640);
    // These are second pointers to the widgets inside the two time bars, not controls of their
    // own.
    txtstarttime = starttimebar->box;
    vscrollstarttime = starttimebar->bar;
    txtendtime = endtimebar->box;
    vscrollendtime = endtimebar->bar;
    vscrollstarttime->setAccessibleName("Start time");
    vscrollendtime->setAccessibleName("End time");
    Label1->setBuddy(txtstarttime);
    Label2->setBuddy(txtendtime);

    Label6 = at(new QLabel("Apply to the following weekday(s) :", frame1), "Label6", 240, 2040,
                3495);
    checkmon = at(new QCheckBox("Mon.", frame1), "checkmon", 480, 2280, 900);
    checktues = at(new QCheckBox("Tues.", frame1), "checktues", 480, 2520, 900);
    checkwed = at(new QCheckBox("Wed.", frame1), "checkwed", 480, 2760, 900);
    checkthurs = at(new QCheckBox("Thurs.", frame1), "checkthurs", 1440, 2280, 900);
    checkfri = at(new QCheckBox("Fri.", frame1), "checkfri", 1440, 2520, 900);
    checksat = at(new QCheckBox("Sat.", frame1), "checksat", 1440, 2760, 900);
    checksun = at(new QCheckBox("Sun.", frame1), "checksun", 2400, 2280, 900);

    Label3 = at(new QLabel("And the following date range:", frame1), "Label3", 240, 3240, 3495);
    optionalldates = at(new QRadioButton("All dates", frame1), "optionalldates", 480, 3480, 2895);
    optionspecificdates = at(new QRadioButton("Specific date range:", frame1),
                             "optionspecificdates", 480, 3840, 2895);
    dateoptions = new QButtonGroup(this);
    dateoptions->addButton(optionalldates);
    dateoptions->addButton(optionspecificdates);
    lblfrom = at(new QLabel("FROM :", frame1), "lblfrom", 840, 4230, 675);
    fromdatecombo = at(new QDateEdit(frame1), "fromdatecombo", 1560, 4200, 1695, 315);
    lblto = at(new QLabel("TO :", frame1), "lblto", 1080, 4710, 435);
    todatecombo = at(new QDateEdit(frame1), "todatecombo", 1560, 4680, 1695, 315);
    for (QDateEdit* d : {fromdatecombo, todatecombo}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("MM/dd/yyyy");
    }
    lblfrom->setBuddy(fromdatecombo);
    lblto->setBuddy(todatecombo);

    SSCommand1 = at(new QPushButton("&OK", this), "SSCommand1", 3360, 6240, 975, 375);
    // Enter therefore closes the window, and closing stores the schedule.
    SSCommand1->setDefault(true);

    // 4575 by 6675 twips with its border; the client area is as tall as the design gives it,
    // so that OK, placed at 6240, shows whole under the title bar.
    ui::fix_size(this, ui::twips_to_px(4455), ui::twips_to_px(6675));

    // Binding ties each box to its column in the row; the names here are column names and must
    // match the table, not the captions.
    const std::pair<QCheckBox*, const char*> days[] = {
        {checkmon, "Mon"}, {checktues, "Tue"}, {checkwed, "Wed"}, {checkthurs, "Thu"},
        {checkfri, "Fri"}, {checksat, "Sat"},  {checksun, "Sun"},
    };
    for (const auto& [box, field] : days)
        datschedule->bind(box, field);
    datschedule->bind(fromdatecombo, "StartDate");
    datschedule->bind(todatecombo, "EndDate");

    // A switch between two radio buttons fires toggled for both, once off and once on; acting on
    // the "on" alone runs one handler per switch. The signal also fires when Form_Load checks a
    // button, which is how the frame and the date fields get their first state.
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option1_Click();
    });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option2_Click();
    });
    connect(optionalldates, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optionalldates_Click();
    });
    connect(optionspecificdates, &QRadioButton::toggled, this, [this](bool on) {
        if (on) optionspecificdates_Click();
    });
    // The last argument tells the shared rules which list was just changed, as they may adjust the
    // other one.
    connect(Combo1, &QComboBox::currentIndexChanged, this,
            [this] { settle_interval_lists(Combo1, Combo2, IntervalList::Hours); });
    connect(Combo2, &QComboBox::currentIndexChanged, this,
            [this] { settle_interval_lists(Combo1, Combo2, IntervalList::Minutes); });
    connect(fromdatecombo, &QDateEdit::dateChanged, this, &frmemailsch::fromdatecombo_Change);
    connect(todatecombo, &QDateEdit::dateChanged, this, &frmemailsch::todatecombo_Change);
    connect(SSCommand1, &QPushButton::clicked, this, &frmemailsch::SSCommand1_Click);
}

// Turns stored minutes into a choice the two lists can show, in quarter hours from 0:15 to 24:00.
// 10 gives 0:15, 50 gives 0:45 (3.33 rounds to 3), 53 gives 1:00 (3.53 rounds to 4) and 2000 gives
// 24:00. A missing, unreadable, zero or negative value gives 0:00.
frmemailsch::Interval frmemailsch::interval_of(const QVariant& pollmin) {
    bool ok = false;
    const qlonglong stored = pollmin.isValid() ? pollmin.toLongLong(&ok) : 0;
    // 0 shows as 0:00, which the lists' rules turn into 24:00.
    if (!ok || stored <= 0) return {0, 0};
    // Stands for stored values from 1 to 14, which match neither branch below.
    qlonglong total = 15;
    if (stored > 1440)
        total = 1440;
    else if (stored >= 15)
        total = std::llround(stored / 15.0) * 15; // 53 to 59 minutes carry into the next hour
    // The minutes are always 0, 15, 30 or 45, which Form_Load relies on when it divides them by 15
    // to get a list index.
    return {int(total / 60), int(total % 60)};
}

void frmemailsch::Form_Load() {
    // Loading has no trap of its own: a failure goes on to whoever opened the window.
    if (forms::is_loaded("setup")) ui::place_at_offset(this, forms::get("setup"), 100, 300);
    datschedule->DatabaseName = User::data_path;
    datschedule->RecordSource =
        QStringLiteral("select * from SchInterval where Peopleid = ? and schID = -1");
    datschedule->Parameters = {User::cur_user_id};
    datschedule->refresh();
    // Leaving here keeps loaded_ false, so the close that follows does not try to store into a row
    // that is not there.
    if (!datschedule->has_row()) {
        log_error("frmemailsch_form_load ", err::NoCurrentRecord, "No current record.");
        ui::msg_box("Your e-mail download schedule could not be found.");
        forms::unload(form_name());
        return;
    }
    Recordset& rs = datschedule->recordset();

    // A row without a value in "active" counts as switched on.
    const QVariant active = rs.field("active");
    if (active.isValid() && !active.toBool())
        Option2->setChecked(true);
    else
        Option1->setChecked(true);

    {
        // Adding the first item to an empty list selects it and would fire the change signal,
        // running the interval rules on half-filled lists. The blockers end with this scope, so
        // the choices made further down do fire it.
        QSignalBlocker quiet_hours(Combo1), quiet_minutes(Combo2);
        for (int h = 0; h <= 24; ++h)
            Combo1->addItem(QString::number(h));
        for (const char* m : {"00", "15", "30", "45"})
            Combo2->addItem(m);
        // With nothing selected, choosing index 0 later still counts as a change. Without this, a
        // stored interval of 0:00 would fire no signal and the rules would not turn it into 24:00.
        Combo1->setCurrentIndex(-1);
        Combo2->setCurrentIndex(-1);
    }

    if (rs.field("alldates").toBool())
        optionalldates->setChecked(true);
    else
        optionspecificdates->setChecked(true);

    const Interval interval = interval_of(rs.field("pollmin"));
    Combo1->setCurrentIndex(Combo1->findText(QString::number(interval.hours)));
    // The list holds quarter hours in order, so 45 / 15 picks index 3, "45".
    Combo2->setCurrentIndex(interval.minutes / 15);

    starttimebar->load(rs.field("starttime"));
    endtimebar->load(rs.field("endtime"));
    // From here on date changes are written and closing stores the row.
    loaded_ = true;
}

void frmemailsch::Option1_Click() {
    frame1->setEnabled(true);
}

// Disabling the frame disables all the controls in it but keeps their values, and Form_Unload
// stores the interval even while updating is off, so it is there when the user switches back on.
void frmemailsch::Option2_Click() {
    frame1->setEnabled(false);
}

// Gathers the date controls and the data source for the shared date code; it is put together anew
// at each call.
ScheduleDates frmemailsch::dates() const {
    return {optionalldates, optionspecificdates, lblfrom, lblto, fromdatecombo, todatecombo,
            datschedule};
}

// The labels are the interval editor's, whose handlers these were made from.
void frmemailsch::optionalldates_Click() {
    dates().choose_all("frmintervals_form_load ");
}

void frmemailsch::optionspecificdates_Click() {
    dates().choose_specific("frmintervals_optionspecificdates_click");
}

void frmemailsch::fromdatecombo_Change() {
    // The row shown by loading, and a date put back after a failed write, are no changes.
    if (!loaded_ || writing_date_) return;
    // Writing may put the old date back into the box, which fires dateChanged again; the flag
    // stops that second call from writing in turn.
    writing_date_ = true;
    dates().write_date(fromdatecombo, "startdate", "frmintervals_fromdatecombo_lostfocus");
    writing_date_ = false;
}

void frmemailsch::todatecombo_Change() {
    if (!loaded_ || writing_date_) return;
    writing_date_ = true;
    dates().write_date(todatecombo, "enddate", "frmintervals_todatecombo_lostfocus ");
    writing_date_ = false;
}

// Stores nothing itself: close() leads to closeEvent, where the storing is done.
void frmemailsch::SSCommand1_Click() {
    close();
}

// Writes the choices into the row and closes the data source. It throws when the store fails, and
// then leaves the data source open so that the next close can try again.
void frmemailsch::Form_Unload() {
    // Empty lists end as 0 hours and then 00 minutes, which the rules make 24:00.
    if (Combo1->currentIndex() < 0) Combo1->setCurrentIndex(Combo1->findText("0"));
    if (Combo2->currentIndex() < 0) Combo2->setCurrentIndex(Combo2->findText("00"));
    const int hours = Combo1->currentText().toInt();
    const int minutes = Combo2->currentText().toInt();
    Recordset& rs = datschedule->recordset();
    rs.edit();
    // 2 hours 30 gives (2 + 8) * 15 = 150 minutes, and 24:00 gives 96 * 15 = 1440, the most that
    // interval_of shows.
    rs.set("pollmin", (minutes / 15 + hours * 4) * 15);
    rs.set("active", !Option2->isChecked());
    try {
        // The weekday boxes go into the same update.
        datschedule->update_record();
        // The bound controls' update may already have finished the edit; a second update is made
        // only if it is still open.
        if (rs.editing()) rs.update();
    } catch (...) {
        // Drops the open edit, so that another attempt starts again from edit() with the values
        // then shown.
        rs.cancel_update();
        throw;
    }
    datschedule->close();
}

void frmemailsch::closeEvent(QCloseEvent* event) {
    // A window whose loading did not finish has nothing to store and closes at once; closing_
    // keeps a further close event from storing a second time.
    if (!closing_ && loaded_) {
        // A store that fails is logged and told, and the window stays with the choice shown;
        // the next close lets the user out whatever it stores.
        bool stored = false;
        try {
            Form_Unload();
            stored = true;
        } catch (const std::exception& e) {
            const ErrorInfo info = error_info(e);
            log_error(QStringLiteral("frmemailsch_form_unload "), info.number, info.text);
            ui::tell_not_saved("download schedule");
        }
        if (!closing_store_.may_close(stored)) {
            event->ignore();
            return;
        }
    }
    // Must be set before the base call: QDialog's handler calls reject() on a visible dialog, and
    // with the flag unset reject() would call close() again instead of ending the dialog.
    closing_ = true;
    QDialog::closeEvent(event);
}

// Escape arrives here without a close event. Sending it through close() makes it store the
// schedule like OK does; once closing_ is set, the dialog is really ended.
void frmemailsch::reject() {
    if (closing_)
        QDialog::reject();
    else
        close();
}
