// The schedule pages: what each stores, when, and what its Next refuses.
#include "startup/User.h"
#include "startup/timebar.h"
#include "wizard/wizard7.h"
#include "wizard/wizard8.h"
#include "wizard/wizard9.h"
#include "wizard_fixture.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace wizardtest;
using testsupport::click;
using testsupport::MessageBoxScript;

namespace {

// Drives the date, time and destination pages and checks their values in the user's SchInterval
// row. Most choices are stored the moment they are made, so the checks often follow a click
// directly, without Next; Next then decides whether the wizard may go on. Tests set the row with
// set_row before showing a page, because the page reads it on opening. Where a store is to fail,
// refuse comes after the page is open, and the page must then show the stored values again.
class ScheduleTest : public WizardTest {
  protected:
    // A stored time as the row's time text.
    QString time_of(const char* field) const {
        // The column may come back as a date and time or as plain text. A value that converts is
        // formatted, and one that does not, such as "12:15 AM", is returned as it is.
        const QVariant v = schedule(field);
        const QDateTime at = v.toDateTime();
        return at.isValid() ? at.time().toString("hh:mm AP") : v.toString();
    }
    // Placeholders in the assignments are filled from values in order, and the user id is added
    // last for the where clause. The row changed is the user's schedule with schID 0.
    void set_row(const QString& assignments, const QVariantList& values = {}) {
        QVariantList params = values;
        params << user_id;
        install->exec("update SchInterval set " + assignments + " where peopleid = ? and schID = 0",
                      params);
    }
};

TEST_F(ScheduleTest, DateOptionStoredAtEveryChoiceAndTheRangeChecked) {
    set_row(
        "alldates = 0, startdate = ?, enddate = ?",
        {QDateTime(QDate(1996, 12, 1), QTime(0, 0)), QDateTime(QDate(1999, 1, 31), QTime(0, 0))});
    auto& p = shown<wizard7>();
    EXPECT_TRUE(p.SSOption2->isChecked());
    EXPECT_TRUE(p.fromdatecombo->isEnabled());
    EXPECT_EQ(p.fromdatecombo->date(), QDate(1996, 12, 1));
    EXPECT_EQ(schedule("alldates").toInt(), 0);
    // Choosing an option stores it without Next: -1 for all dates, 0 for the range.
    p.SSOption1->setChecked(true);
    EXPECT_EQ(schedule("alldates").toInt(), -1);
    EXPECT_FALSE(p.todatecombo->isEnabled());
    p.SSOption2->setChecked(true);
    EXPECT_EQ(schedule("alldates").toInt(), 0);

    struct Case {
        bool all;
        QDate from, to;
        bool passes;
    };
    // Equal dates pass, since the rule is that FROM may not be later than TO. The last row has
    // them reversed but passes, because the range is not checked when all dates are chosen.
    const Case cases[] = {
        {false, QDate(1996, 12, 1), QDate(1999, 1, 31), true},
        {false, QDate(1999, 1, 31), QDate(1996, 12, 1), false},
        {false, QDate(2031, 5, 5), QDate(2031, 5, 5), true},
        {true, QDate(1999, 1, 31), QDate(1996, 12, 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString());
        auto& page = shown<wizard7>();
        // Needed for the focus check after a refusal, as focus is reported for the active window.
        testsupport::show_and_activate(&page);
        (c.all ? page.SSOption1 : page.SSOption2)->setChecked(true);
        page.fromdatecombo->setDate(c.from);
        page.todatecombo->setDate(c.to);
        MessageBoxScript boxes;
        if (!c.passes) boxes.expect("The FROM date may not be greater than the TO date.");
        click(page.nextbutton);
        settle();
        EXPECT_EQ(forms::is_loaded("wizard8"), c.passes);
        if (!c.passes) {
            EXPECT_EQ(QApplication::focusWidget(), page.fromdatecombo);
        }
        // Dates chosen are stored at once, beyond the years the design offered.
        EXPECT_EQ(schedule("startdate").toString().left(10), c.from.toString(Qt::ISODate));
        forms::unload_all();
    }
}

// A date the file refuses is told once, and the picker goes back to the stored date without
// a second store.
TEST_F(ScheduleTest, AFailedDateStoreRevertsWithoutWritingAgain) {
    set_row("alldates = 0, startdate = ?, enddate = ?",
            {QDateTime(QDate(1996, 12, 1), QTime(0, 0)), QDateTime(QDate(1999, 1, 31), QTime(0, 0))});
    auto& p = shown<wizard7>();
    // Refused only now, so that set_row and the opening of the page could still write to the
    // table.
    refuse("update", "SchInterval");
    {
        MessageBoxScript boxes;
        boxes.expect("The date could not be saved.");
        p.fromdatecombo->setDate(QDate(1997, 3, 3));
        // The store happens inside setDate, so the box has already been answered here.
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_EQ(p.fromdatecombo->date(), QDate(1996, 12, 1));
    // Setting the picker back is itself a change of date. A second entry here would mean that the
    // reverting had tried to store again.
    EXPECT_EQ(logged("wizard7_fromdatecombo_change "), 1);
    {
        MessageBoxScript boxes;
        boxes.expect("The date choice could not be saved.");
        p.SSOption1->setChecked(true);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_TRUE(p.SSOption2->isChecked());
    EXPECT_EQ(logged("wizard7_fromdatecombo_change "), 1);
    // Showing the stored choice again must not set off a store for either date.
    EXPECT_EQ(logged("wizard7_todatecombo_change "), 0);
}

TEST_F(ScheduleTest, TimeBarsOpenOnTheQuarterHourAndStoreEachMove) {
    struct Case {
        QString stored;
        QString shown;
        int bar;
    };
    // The bar runs backwards: its value is 99 less the number of quarter hours since midnight.
    // 09:15 is quarter 37, so 62; midnight gives 99 and 11:45 PM, quarter 95, gives 4. Times go to
    // the nearest quarter, so 09:10 moves up to 09:15 and 09:07 down to 09:00.
    const Case cases[] = {
        {"09:10 AM", "09:15 AM", 62}, {"09:07 AM", "09:00 AM", 63}, {"12:00 AM", "12:00 AM", 99},
        {"11:45 AM", "11:45 AM", 52}, {"12:00 PM", "12:00 PM", 51}, {"11:45 PM", "11:45 PM", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        set_row("starttime = ?, endtime = '11:45 PM'", {c.stored});
        auto& p = shown<wizard8>();
        EXPECT_EQ(p.txtstarttime->text(), c.shown);
        EXPECT_EQ(p.vscrollstarttime->value(), c.bar);
        // Opening the page is enough to store the rounded time.
        EXPECT_EQ(time_of("starttime"), c.shown);
        forms::unload_all();
    }
    set_row("starttime = '12:00 AM'");
    auto& p = shown<wizard8>();
    // One step down on the bar, from 99 to 98, is a quarter of an hour later.
    p.vscrollstarttime->triggerAction(QAbstractSlider::SliderSingleStepSub); // the up arrow
    EXPECT_EQ(p.txtstarttime->text(), "12:15 AM");
    EXPECT_EQ(time_of("starttime"), "12:15 AM");
    // Cancel keeps what the bars stored.
    click(p.cancelbutton);
    settle();
    EXPECT_EQ(time_of("starttime"), "12:15 AM");
}

TEST_F(ScheduleTest, WeekdaysStoredAsTickedAndNextChecksDaysThenTimes) {
    // Both faults are set up at once, no day and a start after the end, so the first box shows
    // which check comes first.
    set_row("mon = 0, tue = 0, wed = 0, thu = 0, fri = 0, sat = 0, sun = 0, starttime = "
            "'09:00 AM', endtime = '08:45 AM'");
    auto& p = shown<wizard8>();
    testsupport::show_and_activate(&p);
    // Puts the focus somewhere other than the start time, where the second refusal has to move it.
    p.checkwed->setFocus();
    MessageBoxScript boxes;
    boxes.expect("You must choose at least one day of the week for your schedule to be active.");
    click(p.nextbutton);
    EXPECT_EQ(boxes.shown().back().title, "Schedule error");
    click(p.checkthurs);
    EXPECT_EQ(schedule("thu").toInt(), -1);
    // The same script takes the next box; it is added before the click that brings it up.
    boxes.expect("The START time may not be greater than the END time.");
    click(p.nextbutton);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), p.txtstarttime);
    // Moves the end from 08:45 to 09:00, equal to the start.
    p.vscrollendtime->triggerAction(QAbstractSlider::SliderSingleStepSub);
    click(p.nextbutton); // equal times pass
    settle();
    EXPECT_TRUE(forms::is_loaded("wizard9"));
}

TEST_F(ScheduleTest, AWeekdayTickedSurvivesTheProgramEndingWithoutClosingThePage) {
    // The day starts unticked, so the -1 below can come only from the click.
    set_row("sat = 0");
    auto& p = shown<wizard8>();
    click(p.checksat);
    // The main window ends the program without closing the page: nothing waits for a close.
    EXPECT_EQ(schedule("sat").toInt(), -1);
}

TEST_F(ScheduleTest, DestinationsStoredWithActiveInOneUpdate) {
    // Starts with no destination and the schedule inactive, so that the first Next has something
    // to refuse.
    set_row("active = 0, pagersend = 0, faxsend = 0, callsend = 0, emailsend = 0, faxnumber = "
            "'555', callnumber = null");
    auto& p = shown<wizard9>();
    testsupport::show_and_activate(&p);
    EXPECT_FALSE(p.txtfaxnumber->isEnabled());
    MessageBoxScript boxes;
    boxes.expect("You must choose a destination for your important messages.");
    click(p.nextbutton);
    EXPECT_EQ(schedule("active").toInt(), 0);
    // Ticking opens the number box and moves the focus into it; ticking again closes it.
    click(p.SSCheck2);
    EXPECT_TRUE(p.Text2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), p.Text2);
    click(p.SSCheck2);
    EXPECT_FALSE(p.Text2->isEnabled());
    click(p.faxoption);
    p.txtfaxnumber->clear(); // an empty number passes
    click(p.nextbutton);
    settle();
    // Next turns the schedule on together with the chosen destination. The call was ticked and
    // unticked again, so it is stored as 0.
    EXPECT_EQ(schedule("active").toInt(), -1);
    EXPECT_EQ(schedule("faxsend").toInt(), -1);
    EXPECT_EQ(schedule("callsend").toInt(), 0);
    EXPECT_EQ(schedule("faxnumber").toString(), "");
    EXPECT_TRUE(forms::is_loaded("wizard10"));
}

TEST_F(ScheduleTest, SwitchedOffDevicesCannotBeTicked) {
    // These flags are read when the page opens, so they are set first. Two are off and two on, to
    // show that each affects its own tick box.
    User::gets_fax = false;
    User::can_send_email = false;
    User::gets_pager = true;
    User::can_send_call = true;
    auto& p = shown<wizard9>();
    EXPECT_FALSE(p.faxoption->isEnabled());
    // Hidden is asked rather than visible, as a child also counts as not visible while its page is
    // not showing.
    EXPECT_TRUE(p.txtfaxnumber->isHidden());
    EXPECT_EQ(p.faxlabel->text(), "Your faxing options have been disabled by the adminstrator.");
    EXPECT_FALSE(p.SSCheck1->isEnabled());
    EXPECT_TRUE(p.SSCheck2->isEnabled());
    EXPECT_TRUE(p.pageroption->isEnabled());
}

TEST_F(ScheduleTest, AFailedUpdateIsToldAndThePageStays) {
    set_row("active = 0, pagersend = 0");
    auto& p = shown<wizard9>();
    refuse("update", "SchInterval");
    MessageBoxScript boxes;
    // Two boxes are expected because there are two attempts: the tick tries to store itself, and
    // later Next tries to store the page.
    boxes.expect("The schedule could not be saved.");
    boxes.expect("The schedule could not be saved.");
    click(p.pageroption);
    EXPECT_FALSE(p.pageroption->isChecked()); // shows what is stored
    // Signals are blocked so that the tick stays without another attempt to store it. With no
    // tick, Next would stop at the missing destination and never reach the update.
    p.pageroption->blockSignals(true);
    p.pageroption->setChecked(true);
    p.pageroption->blockSignals(false);
    click(p.nextbutton);
    settle();
    EXPECT_FALSE(forms::is_loaded("wizard10"));
    EXPECT_EQ(schedule("active").toInt(), 0);
}

} // namespace
