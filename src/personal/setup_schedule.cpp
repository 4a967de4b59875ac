// The Schedule tab's handlers: a date's deliveries, and the one-time entry dialog and the
// interval schedules editor behind the installation's scheduling switch.
#include "personal/setup.h"
#include "platform/dayplanner.h"
#include "platform/ui.h"
#include "schedules/dayview.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>

namespace {

void tell_scheduling_disabled() {
    ui::msg_box("Scheduling has been disabled by the administrator.", QMessageBox::Ok,
                QMessageBox::Warning, "Notavo! Scheduling");
}

} // namespace

void setup::connect_schedule() {
    connect(monthview, &QCalendarWidget::selectionChanged, this, &setup::monthview_SelChange);
    connect(dayview, &DayPlanner::DblClick, this, &setup::dayview_DblClick);
    connect(SSCommand2, &QPushButton::clicked, this, &setup::SSCommand2_Click);
}

void setup::monthview_SelChange() {
    dayview->setCaption(QLocale::system().toString(monthview->selectedDate(), QLocale::LongFormat));
    ui::WaitCursor hourglass;
    load_day_view(monthview->selectedDate());
}

void setup::dayview_DblClick() {
    // Half-built slot tags would mislead the dialog; row 96 only ends the day.
    if (dayview::building() || dayview->selected_row() >= DayPlanner::LastRow) return;
    Trap trap("setup_dayview_dblclick ");
    if (User::sys_schedule)
        trap([&] { ui::show_modal(forms::get("newnumber")); });
    else
        trap([&] { tell_scheduling_disabled(); });
}

void setup::SSCommand2_Click() {
    Trap trap("setup_sscommand2_click ");
    if (User::sys_schedule)
        trap([&] { ui::show_modal(form_at("frmintervals", 100, 400)); });
    else
        trap([&] { tell_scheduling_disabled(); });
}
