/*
 * Sets the date range of the delivery schedule: all dates, or a start and an end. Form_Load()
 * binds the two pickers to the row, opens it, and only then connects the signals, so loading a
 * date doesn't write it back. Afterwards the options and pickers store through dates_ as they
 * change, and next_checks() only tests the values shown before letting the user go on.
 */
#include "wizard/wizard7.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/schedulechecks.h"
#include "store/datasource.h"
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>

wizard7::wizard7() : SchedulePage(form_name()) {
    text("Label1",
         "The first step in setting up a schedule is to determine the date range to which this "
         "schedule will apply.  You may choose ALL DATES, which will indicate that this schedule "
         "should apply every day from this day forward, or SPECIFIC DATE RANGE, which will give "
         "you the opportunity to specify the start and end dates for this schedule.",
         120, 120, 4815, 2040, 9.75);
    SSOption1 = named(new QRadioButton("All dates", Frame1), "SSOption1");
    ui::place_twips(SSOption1, 360, 2280, 4200, 315);
    SSOption2 = named(new QRadioButton("Specific date range :", Frame1), "SSOption2");
    ui::place_twips(SSOption2, 360, 2700, 4200, 315);
    Label26 = text("Label26", "FROM :", 720, 3240, 900, 285, 8.25, true);
    Label27 = text("Label27", "TO :", 720, 3720, 900, 285, 8.25, true);
    auto picker = [this](const char* name, double top) {
        auto* p = named(new QDateEdit(Frame1), name);
        p->setCalendarPopup(true);
        p->setDisplayFormat("MM/dd/yyyy");
        // Not held to the years the design offered.
        p->setMinimumDate(QDate(100, 1, 1));
        p->setMaximumDate(QDate(9999, 12, 31));
        ui::place_twips(p, 1680, top, 1815, 315);
        return p;
    };
    fromdatecombo = picker("fromdatecombo", 3210);
    todatecombo = picker("todatecombo", 3690);
    Label26->setBuddy(fromdatecombo);
    Label27->setBuddy(todatecombo);
    // The shared date handling gets the controls and the data source here, so they all have to
    // exist by now.
    dates_ = {SSOption1, SSOption2, Label26, Label27, fromdatecombo, todatecombo, datschedule};
}

void wizard7::Form_Load() {
    SchedulePage::Form_Load();
    Trap trap("wizard7_form_load ");
    trap([&] {
        // Bound before the row is opened, so that opening it can fill the pickers.
        datschedule->bind(fromdatecombo, "startdate");
        datschedule->bind(todatecombo, "enddate");
        open_schedule();
    });
    // If the field can't be read this stays false, and the page opens with the specific range.
    bool all = false;
    trap([&] { all = datschedule->recordset().field("alldates").toBool(); });
    // Connected before the option is checked at the end of this method, so that setting it runs
    // the matching handler.
    connect(SSOption1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SSOption1_Click();
    });
    connect(SSOption2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) SSOption2_Click();
    });
    // A date is stored as it is chosen.
    connect(fromdatecombo, &QDateEdit::dateChanged, this, [this] {
        dates_.write_date(fromdatecombo, "startdate", "wizard7_fromdatecombo_change ");
    });
    connect(todatecombo, &QDateEdit::dateChanged, this,
            [this] { dates_.write_date(todatecombo, "enddate", "wizard7_todatecombo_change "); });
    (all ? SSOption1 : SSOption2)->setChecked(true);
}

void wizard7::SSOption1_Click() {
    dates_.choose_all("wizard7_ssoption1_click ");
}

void wizard7::SSOption2_Click() {
    dates_.choose_specific("wizard7_ssoption2_click ");
}

bool wizard7::next_checks(QString&) {
    ScheduleValues values;
    // Both dates are passed on even when all dates are chosen; this flag tells schedule_check()
    // which case it has.
    values.specific_dates = SSOption2->isChecked();
    values.from = fromdatecombo->date();
    values.to = todatecombo->date();
    // An empty result means that the values are accepted; otherwise it carries the message to
    // show.
    if (const auto refusal = schedule_check(1, values)) {
        ui::msg_box(refusal->message);
        fromdatecombo->setFocus();
        return false;
    }
    return true;
}
