/*
 * Checks the day planner widget: the conversion between row numbers and time texts, the limits and
 * refusals of its task list, the table it draws, and the selection by mouse and keyboard. A day is
 * cut into quarter hours, rows 0 to 95, with row 96 standing for the day's end. Tasks are added as
 * time texts and appear in the table after refresh(). Errors arrive as AppError and are compared
 * by number.
 */
#include "platform/dayplanner.h"
#include "platform/error.h"
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives the number of the AppError that f throws, or 0 when it returns normally. An exception of
// another type passes through and fails the test.
int error_number(const std::function<void()>& f) {
    try {
        f();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

TEST(DayPlanner, RowsGiveTheirTimeTexts) {
    // A row starts at its number times 15 minutes: row 53 is minute 795, which is 01:15 PM. Row 96
    // would be midnight of the next day and is given as 11:59 PM instead.
    const std::pair<int, const char*> rows[] = {
        {0, "12:00 AM"},  {1, "12:15 AM"},  {4, "01:00 AM"},  {47, "11:45 AM"},
        {48, "12:00 PM"}, {53, "01:15 PM"}, {95, "11:45 PM"}, {96, "11:59 PM"},
    };
    for (const auto& [row, text] : rows)
        EXPECT_EQ(DayPlanner::TimeFromIndex(row), text) << row;
    EXPECT_NE(error_number([] { DayPlanner::TimeFromIndex(97); }), 0);
    EXPECT_NE(error_number([] { DayPlanner::TimeFromIndex(-1); }), 0);
}

TEST(DayPlanner, EveryTimeTextFallsInItsOwnRow) {
    DayPlanner planner;
    // Texts are turned into times by the task list and back into rows by IndexFromTime, so a
    // rounding slip in either direction would show in some row.
    for (int row = 0; row < DayPlanner::LastRow; ++row) {
        planner.Tasks().RemoveAll();
        planner.Tasks().Add(DayPlanner::TimeFromIndex(row), DayPlanner::TimeFromIndex(row + 1),
                            "T");
        EXPECT_EQ(DayPlanner::IndexFromTime(planner.Tasks().at(0).start), row);
    }
    // The end of the day still falls in the last quarter hour.
    EXPECT_EQ(DayPlanner::IndexFromTime(planner.Tasks().at(0).end), 95);
}

TEST(DayPlanner, RefusesThe256thTaskOfTheDay) {
    DayPlanner planner;
    for (int i = 0; i < 255; ++i) {
        // Three tasks share each quarter hour, so 255 tasks fill rows 0 to 84. Row 84 is 09:00 PM,
        // the very time of the task that is then refused.
        const int row = i / 3;
        planner.Tasks().Add(DayPlanner::TimeFromIndex(row), DayPlanner::TimeFromIndex(row + 1),
                            QString("task %1").arg(i));
    }
    EXPECT_EQ(planner.Tasks().count(), 255);
    EXPECT_EQ(error_number([&] { planner.Tasks().Add("09:00 PM", "09:15 PM", "one more"); }),
              err::TooManyTasks);
    EXPECT_EQ(planner.Tasks().count(), 255);
    EXPECT_EQ(planner.Tasks().at(254).text, "task 254");

    planner.Tasks().RemoveAll();
    EXPECT_EQ(planner.Tasks().count(), 0);
    // The limit is on the tasks held now, not on all ever added, so clearing the list makes room
    // again.
    EXPECT_EQ(error_number([&] { planner.Tasks().Add("09:00 PM", "09:15 PM", "again"); }), 0);
}

TEST(DayPlanner, ATimeThatIsNoTimeIsRefused) {
    DayPlanner planner;
    for (const char* bad : {"", "noon", "25:00", "13:00 PM", "10:61 AM"})
        EXPECT_EQ(error_number([&] { planner.Tasks().Add(bad, "10:15 AM", "x"); }),
                  err::ConversionError)
            << bad;
    // A refused Add leaves nothing behind, not even a task with its valid end time.
    EXPECT_EQ(planner.Tasks().count(), 0);
    planner.Tasks().Add("13:30", "1:45 pm", "24-hour and lower case");
    EXPECT_EQ(planner.Tasks().at(0).start, QTime(13, 30));
    EXPECT_EQ(planner.Tasks().at(0).end, QTime(13, 45));
}

TEST(DayPlanner, TasksShowBesideTheirRowsInTheirColour) {
    DayPlanner planner;
    planner.Tasks().Add("10:00 AM", "10:15 AM", "PAGE ", QColor(255, 0, 0));
    planner.Tasks().Add("10:00 AM", "10:15 AM", "FAX 5551234 ");
    planner.Tasks().Add("11:45 PM", DayPlanner::TimeFromIndex(96), "EMAIL a@b.c");
    planner.refresh();
    auto* rows = planner.findChild<QTableWidget*>("rows");
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rowCount(), 97);
    // The busiest row sets the number of task columns; here two tasks start at 10:00 AM.
    ASSERT_EQ(rows->columnCount(), 3); // the time and two tasks side by side
    EXPECT_EQ(rows->item(40, 0)->text(), "10:00 AM");
    EXPECT_EQ(rows->item(40, 1)->text(), "PAGE ");
    EXPECT_EQ(rows->item(40, 1)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(rows->item(40, 2)->text(), "FAX 5551234 ");
    // A task ending at 10:15 AM does not reach into row 41, which starts at that time.
    EXPECT_EQ(rows->item(41, 1)->text(), "");
    EXPECT_EQ(rows->item(95, 1)->text(), "EMAIL a@b.c");
    EXPECT_EQ(rows->item(96, 1)->text(), "");

    planner.Tasks().RemoveAll();
    planner.refresh();
    EXPECT_EQ(rows->item(40, 1)->text(), "");
}

TEST(DayPlanner, DoubleClickSelectsTheRowFirst) {
    DayPlanner planner;
    planner.setCaption("Tuesday, March 4, 2031");
    EXPECT_EQ(planner.Caption(), "Tuesday, March 4, 2031");
    planner.resize(300, 400);
    planner.show();
    QCoreApplication::processEvents();
    auto* rows = planner.findChild<QTableWidget*>("rows");
    // Only an item scrolled into view has a rectangle that the mouse can hit, so this comes before
    // the point is worked out.
    rows->scrollToItem(rows->item(40, 0));
    QSignalSpy clicks(&planner, &DayPlanner::DblClick);
    int row_when_clicked = -1;
    // The row is read inside the signal, so the test fails if the selection were to follow the
    // signal.
    QObject::connect(&planner, &DayPlanner::DblClick,
                     [&] { row_when_clicked = planner.selected_row(); });
    const QPoint at = rows->visualItemRect(rows->item(40, 1)).center();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(row_when_clicked, 40);
    planner.set_selected_row(96);
    EXPECT_EQ(planner.selected_row(), 96);
    // Enter on the selected row counts as a double-click on it.
    planner.set_selected_row(41);
    QTest::keyClick(rows, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(row_when_clicked, 41);
}

} // namespace
