#pragma once
// The quarter-hour grid every schedule window shares: 96 slots a day (slot q starts q × 15
// minutes after midnight; position 96 only ends slot 95), the slots' time texts, the time
// bars' values (value v stands for slot 99 − v), and the reading of the schedule rows' dates
// and times into whole days and minutes since midnight.
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace timegrid {

constexpr int SlotCount = 96;
constexpr int MinutesPerSlot = 15;
constexpr int MinutesPerDay = 24 * 60;
constexpr int BarMin = 4;
constexpr int BarMax = 99;

// Minutes since midnight (0 to 1439) of a time value, of the time part of a date-and-time
// value, or of a text that reads as a time ("hh:nn AM/PM", "13:05", "12/31/99 11:45 PM",
// the stored "1899-12-30 13:05:00"). Seconds are dropped. Null, an empty text or anything
// else that is not a time gives nullopt.
std::optional<int> minutes_of(const QVariant& value);

// The slot (0 to 95) of a time of day: 4 × hour, plus 1 for minutes 15-29, 2 for 30-44 and
// 3 for 45-59.
int time_slot(QTime time);
int slot_of_minutes(int minutes); // minutes 0 to 1439
// The same for a stored value or a text (see minutes_of); nullopt when it is no time.
std::optional<int> time_slot(const QVariant& value);

// The slots a daily window covers: from the slot of its start, in 15-minute steps while the
// step is earlier than the end plus 5 minutes, so through the slot of its end. Stepped in
// minutes of one day, never past midnight. nullopt when the end is before the start.
struct SlotRange {
    int first;
    int last; // included
};
std::optional<SlotRange> covered_slots(int start_minutes, int end_minutes);

// "hh:nn AM/PM" of a time of day given in minutes (two-digit 12-hour hour, midnight
// "12:00 AM", noon "12:00 PM").
QString time_text(int minutes);
// The time text of slot q's start (q from 0 to 95).
QString slot_time_text(int slot);
// The time text a stored value shows in a time box ("hh:mm AM/PM"), empty when it is no time.
QString time_text_of(const QVariant& value);

// The time bars: value v (4 to 99) stands for slot 99 − v.
int slot_of_bar(int value);
int bar_of_slot(int slot);
QString bar_time_text(int value);
// 99 − (4 × hour + minute / 15), rounded: a time off the grid goes to the nearest quarter.
// After 11:52 PM this is 3, below the bars' range; the caller decides what to show then.
int bar_value_of_time(int minutes);
std::optional<int> bar_value_of_time(const QVariant& value);

// The calendar day of a date value, of a date-and-time value, or of a text that reads as a
// date ("12/31/99", "1996-01-01", "1996-01-01 00:00:00"); two-digit years 00-29 are
// 2000-2029. nullopt when it is none.
std::optional<QDate> date_of(const QVariant& value);
// Whole days, so that later dates have larger numbers.
std::optional<qint64> day_number(const QVariant& value);

} // namespace timegrid
