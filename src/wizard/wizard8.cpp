/*
 * Lets the user tick weekdays and set a daily start and end time for the schedule. The constructor
 * builds the widgets; Form_Load then binds the ticks to the schedule's fields, opens the schedule,
 * fills the two time bars from its record and only after that starts listening to the ticks. A
 * tick is stored at once through store_bound, while next_checks gathers ticks and times into one
 * ScheduleValues and decides whether the chain may go on.
 */
#include "wizard/wizard8.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/schedulechecks.h"
#include "startup/timebar.h"
#include "store/datasource.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

wizard8::wizard8() : SchedulePage(form_name()) {
    text("Label1",
         "The next step in setting up a schedule is to indicate the day(s) of the week to which "
         "your schedule will apply.  You must indicate at least  one day.",
         120, 120, 4815, 960, 9.75);
    struct Day {
        QCheckBox** box;
        const char* name;
        const char* caption;
    };
    // Holds the address of each member pointer, so the loop below sets the members themselves.
    const Day days_of_week[] = {
        {&checkmon, "checkmon", "Mon."}, {&checktues, "checktues", "Tues."},
        {&checkwed, "checkwed", "Wed."}, {&checkthurs, "checkthurs", "Thurs."},
        {&checkfri, "checkfri", "Fri."}, {&checksat, "checksat", "Sat."},
        {&checksun, "checksun", "Sun."},
    };
    // Four boxes fill the first row and three the second: Sat. has i = 5, so it lands at left 240
    // + 1 * 1170 = 1410 and top 1200 + 1 * 360 = 1560.
    for (int i = 0; i < 7; ++i) {
        *days_of_week[i].box =
            named(new QCheckBox(days_of_week[i].caption, Frame1), days_of_week[i].name);
        ui::place_twips(*days_of_week[i].box, 240 + (i % 4) * 1170, 1200 + (i / 4) * 360, 1100,
                        315);
    }
    text("Label2", "You must now stipulate the time range for which this schedule will apply:", 120,
         2160, 4815, 600, 9.75);
    QLabel* start_label = text("Label3", "Start Time :", 240, 2940, 1200, 285, 8.25, true);
    QLabel* end_label = text("Label4", "End Time :", 240, 3600, 1200, 285, 8.25, true);
    starttime = new TimeBar(Frame1, "txtstarttime", "vscrollstarttime", datschedule, "starttime",
                            "frmintervals_vscrollstarttime_change ", 99);
    endtime = new TimeBar(Frame1, "txtendtime", "vscrollendtime", datschedule, "endtime",
                          "frmintervals_vscrollendtime_change ", 4);
    starttime->place(1560, 2910);
    endtime->place(1560, 3570);
    // These point at the widgets inside the time bars; no second set is made.
    txtstarttime = starttime->box;
    vscrollstarttime = starttime->bar;
    txtendtime = endtime->box;
    vscrollendtime = endtime->bar;
    start_label->setBuddy(txtstarttime);
    end_label->setBuddy(txtendtime);
}

// The order must match the field list in Form_Load and the indexes of ScheduleValues::weekdays.
std::array<QCheckBox*, 7> wizard8::days() const {
    return {checkmon, checktues, checkwed, checkthurs, checkfri, checksat, checksun};
}

void wizard8::Form_Load() {
    SchedulePage::Form_Load();
    Trap trap("wizard8_form_load ");
    const char* fields[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    trap([&] {
        for (int i = 0; i < 7; ++i)
            datschedule->bind(days()[i], fields[i]);
        open_schedule();
    });
    trap([&] { starttime->load(datschedule->recordset().field("starttime")); });
    trap([&] { endtime->load(datschedule->recordset().field("endtime")); });
    // A weekday is stored as it is ticked.
    for (QCheckBox* day : days())
        connect(day, &QCheckBox::toggled, this, [this] { store_bound("wizard8_check_click "); });
}

// Leaves the page name unset, so an accepted page goes on to the route's next, wizard9.
bool wizard8::next_checks(QString&) {
    ScheduleValues values;
    for (int i = 0; i < 7; ++i)
        values.weekdays[i] = days()[i]->isChecked();
    if (std::none_of(values.weekdays.begin(), values.weekdays.end(), [](bool d) { return d; })) {
        ui::msg_box("You must choose at least one day of the week for your schedule to be "
                    "active.",
                    QMessageBox::Ok, QMessageBox::NoIcon, "Schedule error");
        return false;
    }
    values.start = txtstarttime->text();
    values.end = txtendtime->text();
    if (const auto refusal = schedule_check(2, values)) {
        ui::msg_box(refusal->message);
        // The focus goes to the start time on any refusal, even one about the end time.
        txtstarttime->setFocus();
        return false;
    }
    return true;
}
