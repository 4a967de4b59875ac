#pragma once
// The checks an interval schedule must pass before it is left, and the conflict test against
// the user's other schedules. Both take the schedule as values, so every window that edits a
// schedule (the interval editor, the wizard's schedule pages) runs the same rules on its own
// controls.
#include <QDate>
#include <QString>
#include <array>
#include <optional>

class DataSource;

enum class ScheduleCaller { TabSwitch, Close };

// What the schedule being left holds, as its controls stand.
struct ScheduleValues {
    bool specific_dates = false;
    QDate from, to;
    QString start, end; // the time boxes' texts, "hh:nn AM/PM"
    // Monday first: mon, tue, wed, thu, fri, sat, sun.
    std::array<bool, 7> weekdays{};
    bool active = false;
    bool pager = false, fax = false, call = false, email = false;
    QString fax_number, call_number, email_address;
    // A device the administrator switched off cannot be changed here: its number is not checked.
    bool fax_open = true, call_open = true, email_open = true;
    ScheduleCaller caller = ScheduleCaller::TabSwitch;
};

// The control a failed check puts the focus on.
enum class ScheduleInput { FromDate, StartTime, Monday, FaxNumber, CallNumber, EmailAddress, Pager };

struct ScheduleRefusal {
    int check; // 1 to 7
    QString message;
    ScheduleInput input;
};

// Check n (1 dates, 2 times, 3 weekdays, 4 fax number, 5 telephone number, 6 e-mail address,
// 7 output device); nullopt when it passes.
std::optional<ScheduleRefusal> schedule_check(int n, const ScheduleValues& values);
// The seven checks in the caller's order (the tab switch 1 to 7, the close 4, 5, 6, 7, 1, 2,
// 3); the first failure, or nullopt.
std::optional<ScheduleRefusal> schedule_checks(const ScheduleValues& values);

struct ScheduleConflict {
    QString name;       // the conflicting row's schdname, upper-cased
    bool dates_applied; // both schedules have specific date ranges
    QString message(ScheduleCaller caller) const;
};

// Tests the schedule against the user's other stored rows (schID other than left_out, in
// ascending schID, the download row included), re-querying the data source on them. The first
// row that no step clears is the conflict.
std::optional<ScheduleConflict> schedule_conflict(DataSource& rows, const ScheduleValues& values,
                                                  int left_out);
