/*
 * Checks the arithmetic that maps times to the 96 quarter-hour slots of a day and to scroll bar
 * values, where the value is 99 - slot. Tables compare the functions with fixed results, and one
 * test holds the slots against the planner's own row texts. Input that is no time or date is
 * expected to come back as an empty optional.
 */
#include "platform/dayplanner.h"
#include "startup/timegrid.h"
#include <QDateTime>
#include <gtest/gtest.h>

using namespace timegrid;

namespace {

// A time belongs to the slot it falls in, rounded down: 13:44 is minute 824, 824 / 15 = 54.9, slot
// 54.
TEST(TimeGrid, SlotOfTimesAndTexts) {
    struct Case {
        QVariant time;
        std::optional<int> slot;
    };
    const Case cases[] = {
        {QString("12:00 AM"), 0},
        {QString("12:14 AM"), 0},
        {QString("12:15 AM"), 1},
        {QString("01:45 PM"), 55},
        {QString("11:45 PM"), 95},
        {QString("11:59 PM"), 95},
        {QString("13:44"), 54},
        {QTime(12, 0), 48},
        {QDateTime(QDate(1899, 12, 30), QTime(8, 0)), 32},
        {QString("1899-12-30 17:00:00"), 68},
        {QString("12/31/99"), std::nullopt}, // a date is no time of day
        {QString(""), std::nullopt},
        {QString("noon"), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(time_slot(c.time), c.slot) << c.time.toString().toStdString();
}

// Both directions are checked, so that a planner row number can serve as a slot number and the
// other way round.
TEST(TimeGrid, AgreesWithThePlannersRowTexts) {
    for (int row = 0; row < SlotCount; ++row) {
        EXPECT_EQ(time_slot(QVariant(DayPlanner::TimeFromIndex(row))), row);
        EXPECT_EQ(slot_time_text(row), DayPlanner::TimeFromIndex(row));
    }
    // The planner's end of the day still falls in the last slot.
    EXPECT_EQ(time_slot(QVariant(DayPlanner::TimeFromIndex(DayPlanner::LastRow))), 95);
}

TEST(TimeGrid, BarValuesAndTheirTexts) {
    const std::pair<int, const char*> texts[] = {
        {99, "12:00 AM"}, {98, "12:15 AM"}, {96, "12:45 AM"}, {95, "01:00 AM"},
        {53, "11:30 AM"}, {52, "11:45 AM"}, {51, "12:00 PM"}, {48, "12:45 PM"},
        {47, "01:00 PM"}, {7, "11:00 PM"},  {5, "11:30 PM"},  {4, "11:45 PM"}};
    for (auto [value, text] : texts) {
        EXPECT_EQ(bar_time_text(value), text) << value;
        EXPECT_EQ(bar_value_of_time(QVariant(QString(text))), value) << text;
    }
    EXPECT_EQ(bar_value_of_time(QVariant(QString("05:00 PM"))), 31);
    // Unlike time_slot(), this rounds to the nearest slot. 11:53 PM is minute 1433, 95.5 slots,
    // which goes up to 96, and 99 - 96 = 3. The result is not clamped, so a caller has to deal
    // with a value no bar can take.
    EXPECT_EQ(bar_value_of_time(QVariant(QString("10:07 AM"))), 59); // rounds to 10:00
    EXPECT_EQ(bar_value_of_time(QVariant(QString("10:08 AM"))), 58); // and to 10:15
    EXPECT_EQ(bar_value_of_time(QVariant(QString("11:53 PM"))), 3);  // below the bars
    EXPECT_EQ(bar_value_of_time(QVariant()), std::nullopt);
}

TEST(TimeGrid, WindowsCoverTheirStartThroughTheirEndSlot) {
    struct Case {
        const char* start;
        const char* end;
        std::optional<int> first, last;
    };
    // The end slot belongs to the window: 05:00 PM is minute 1020, slot 68, and is covered, and
    // equal times cover one slot. An end before the start gives no range at all.
    const Case cases[] = {
        {"12:00 AM", "11:45 PM", 0, 95}, // the seed rows' window
        {"08:00 AM", "05:00 PM", 32, 68},
        {"08:00 AM", "07:00 AM", std::nullopt, std::nullopt},
        {"10:00 AM", "10:00 AM", 40, 40},
        {"11:00 PM", "11:59 PM", 92, 95}, // ends; never steps past midnight
        {"11:59 PM", "11:59 PM", 95, 95},
    };
    for (const auto& c : cases) {
        // The results of minutes_of() are dereferenced unchecked, so the table may hold only valid
        // times.
        const auto range = covered_slots(*minutes_of(QString(c.start)), *minutes_of(QString(c.end)));
        ASSERT_EQ(range.has_value(), c.first.has_value()) << c.start << " " << c.end;
        if (!range) continue;
        EXPECT_EQ(range->first, *c.first);
        EXPECT_EQ(range->last, *c.last);
    }
}

TEST(TimeGrid, DatesAsCalendarDays) {
    EXPECT_EQ(date_of(QString("12/31/99")), QDate(1999, 12, 31));
    EXPECT_EQ(date_of(QString("01/01/31")), QDate(1931, 1, 1));
    EXPECT_EQ(date_of(QString("1/2/2031")), QDate(2031, 1, 2));
    EXPECT_EQ(date_of(QString("2031-01-02 00:00:00")), QDate(2031, 1, 2));
    EXPECT_EQ(date_of(QDateTime(QDate(2031, 1, 2), QTime(13, 5))), QDate(2031, 1, 2));
    EXPECT_EQ(date_of(QString("08:00 AM")), std::nullopt);
    EXPECT_EQ(date_of(QString("13/45/99")), std::nullopt);
    EXPECT_EQ(date_of(QVariant()), std::nullopt);
    // Compared as text, 12/31/99 would sort after 1/1/2000; day numbers follow the calendar.
    EXPECT_LT(*day_number(QString("12/31/99")), *day_number(QString("1/1/2000")));
    EXPECT_EQ(*day_number(QString("1/1/2000")) - *day_number(QString("12/31/99")), 1);
}

} // namespace
