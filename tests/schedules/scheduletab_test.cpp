/*
 * Drives the Schedule tab of the setup form and checks the day view that its calendar fills. A
 * test writes interval rows first, then lays out the tab, since the first layout builds the view
 * from what is stored then. After that, choosing a date in the calendar builds the view again.
 * User::sys_schedule decides whether a double-click on the day view and the SSCommand2 button open
 * their dialogs or only show a warning, and the scripts for message boxes and dialogs must be set
 * up before those clicks.
 */
#include "personal/setup.h"
#include "platform/forms.h"
#include "schedule_fixture.h"
#include "support/hooks.h"
#include <QCalendarWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

const QString disabled = "Scheduling has been disabled by the administrator.";

class ScheduleTabTest : public ScheduleTest {
  protected:
    setup& main() {
        auto& w = forms::form<setup>();
        w.show();
        return w;
    }
    // Lays out the Schedule tab, which builds the day view the first time.
    setup& on_schedule_tab() {
        auto& w = main();
        w.usertab->setCurrentIndex(1);
        return w;
    }
};

TEST_F(ScheduleTabTest, TheFirstLayoutBuildsTheCalendarsDate) {
    interval(0, {{"pagersend", true}});
    auto& w = main();
    EXPECT_EQ(w.dayview->Tasks().count(), 0); // nothing is built off the tab
    w.usertab->setCurrentIndex(1);
    EXPECT_EQ(w.monthview->selectedDate(), monday); // the program's today, not the machine's
    // One task for each quarter hour from 08:00 AM up to and including 05:00 PM: 9 hours of 4 make
    // 36, and the one at 05:00 PM makes 37.
    EXPECT_EQ(w.dayview->Tasks().count(), 37);
    EXPECT_EQ(w.dayview->Caption(),
              QLocale::system().toString(w.monthview->selectedDate(), QLocale::LongFormat));
}

TEST_F(ScheduleTabTest, ChoosingADateShowsItsDeliveries) {
    // Active on all weekdays but Tuesday, so Monday shows 37 tasks and the day after shows none.
    interval(0, {{"pagersend", true}, {"tue", false}});
    auto& w = on_schedule_tab();
    w.monthview->setSelectedDate(monday);
    EXPECT_EQ(w.dayview->Tasks().count(), 37);
    w.monthview->setSelectedDate(monday.addDays(1));
    EXPECT_EQ(w.dayview->Tasks().count(), 0);
    EXPECT_EQ(w.dayview->Caption(),
              QLocale::system().toString(monday.addDays(1), QLocale::LongFormat));
    // A build must not leave an override cursor behind, even when it finds no tasks.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ScheduleTabTest, TheOpenersFollowTheSchedulingSwitch) {
    interval(0, {{"pagersend", true}});
    auto& w = on_schedule_tab();
    // Rows count quarter hours from midnight, so row 40 is 10:00 AM, inside the interval.
    w.dayview->set_selected_row(40);

    User::sys_schedule = false;
    {
        MessageBoxScript boxes;
        // One warning for the double-click and one for the button.
        boxes.expect(disabled).expect(disabled);
        w.dayview_DblClick();
        w.SSCommand2->click();
        ASSERT_EQ(boxes.shown().size(), 2u);
        for (const auto& box : boxes.shown()) {
            EXPECT_EQ(box.title, "Notavo! Scheduling");
            EXPECT_EQ(box.icon, QMessageBox::Warning);
            EXPECT_EQ(box.buttons, QMessageBox::Ok);
        }
    }
    EXPECT_FALSE(forms::is_loaded("newnumber"));
    EXPECT_FALSE(forms::is_loaded("frmintervals"));
    // Choosing a date still rebuilds the day view.
    w.monthview->setSelectedDate(monday.addDays(7));
    EXPECT_EQ(w.dayview->Tasks().count(), 37);

    User::sys_schedule = true;
    ModalScript modals;
    modals.expect("newnumber").expect("frmintervals");
    w.dayview_DblClick();
    w.SSCommand2->click();
    EXPECT_TRUE(modals.done());
}

TEST_F(ScheduleTabTest, TheEndOfTheDayAndABuildInProgressOpenNothing) {
    // With the switch on, a dialog that stays closed cannot be put down to disabled scheduling.
    User::sys_schedule = true;
    interval(0, {{"pagersend", true}});
    auto& w = on_schedule_tab();
    ModalScript modals; // expects nothing
    // One past the last quarter hour: rows 0 to 95 cover the day, and 96 times 15 minutes is
    // already midnight.
    w.dayview->set_selected_row(96);
    w.dayview_DblClick();
    // A double-click that arrives while a build yields.
    w.dayview->set_selected_row(40);
    bool during = false;
    // The zero timer fires only when events are processed. setSelectedDate builds before it
    // returns, so the double-click lands in the middle of that build if the build yields, and
    // during records that it did.
    QTimer::singleShot(0, [&] {
        during = dayview::building();
        w.dayview_DblClick();
    });
    w.monthview->setSelectedDate(monday.addDays(7));
    EXPECT_TRUE(during);
    EXPECT_TRUE(modals.shown().empty());
}

} // namespace
