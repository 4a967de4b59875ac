/*
 * Tests the rules a schedule must meet before the user may leave it, either by switching tabs or
 * by closing. Each case starts from values that pass, breaks one thing and expects the number,
 * input field and message of the first check that refuses, or no refusal. The caller matters
 * twice: it changes some wording, and it changes the order of the checks when several would fail.
 * The last test covers the messages for two schedules that conflict.
 */
#include "startup/schedulechecks.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// An active schedule that passes every check: Monday, 08:00 AM to 05:00 PM, all dates, pager.
ScheduleValues passing(ScheduleCaller caller = ScheduleCaller::TabSwitch) {
    ScheduleValues v;
    v.caller = caller;
    v.active = true;
    v.weekdays[0] = true;
    v.start = "08:00 AM";
    v.end = "05:00 PM";
    v.from = QDate(1998, 12, 1);
    v.to = QDate(1999, 1, 31);
    v.pager = true;
    return v;
}

// One row of the table: change is applied to passing values, and the rest is the expected refusal.
// When check is 0, input is a filler that is not compared.
struct Case {
    const char* name;
    std::function<void(ScheduleValues&)> change;
    int check; // 0: passes
    ScheduleInput input;
    const char* message;
    const char* close_message = nullptr; // when the close says it otherwise
};

// The two texts differ only at the end: "disable the schedule" on a tab switch, "deactivate this
// schedule" on close.
const char* const seven_switch = "You must enabled an output device in order to receive emails in "
                                 "accordance with this schedule, or disable the schedule.";
const char* const seven_close = "You must enabled an output device in order to receive emails in "
                                "accordance with this schedule, or deactivate this schedule.";

TEST(ScheduleChecks, EachCheckAloneForBothCallers) {
    const Case cases[] = {
        {"valid", [](ScheduleValues&) {}, 0, ScheduleInput::Pager, nullptr},
        {"FROM after TO",
         [](ScheduleValues& v) {
             // February 1 is one day past the TO date of January 31. The next case has the same
             // dates without this flag and passes, so the range counts only for specific dates.
             v.specific_dates = true;
             v.from = QDate(1999, 2, 1);
         },
         1, ScheduleInput::FromDate, "The FROM date may not be greater than the TO date."},
        {"FROM after TO with all dates", [](ScheduleValues& v) { v.from = QDate(1999, 2, 1); }, 0,
         ScheduleInput::Pager, nullptr},
        {"specific dates in order", [](ScheduleValues& v) { v.specific_dates = true; }, 0,
         ScheduleInput::Pager, nullptr},
        {"END before START", [](ScheduleValues& v) { v.end = "07:45 AM"; }, 2,
         ScheduleInput::StartTime, "The START time may not be greater than the END time."},
        {"afternoon before morning",
         [](ScheduleValues& v) {
             // Times must be compared as times: as text, "01:00 PM" sorts before "11:45 AM" and
             // would pass, although 13:00 is later than 11:45.
             v.start = "01:00 PM";
             v.end = "11:45 AM";
         },
         2, ScheduleInput::StartTime, "The START time may not be greater than the END time."},
        {"START equal to END", [](ScheduleValues& v) { v.end = "08:00 AM"; }, 0,
         ScheduleInput::Pager, nullptr},
        {"no weekday", [](ScheduleValues& v) { v.weekdays[0] = false; }, 3, ScheduleInput::Monday,
         "You must select at least one day of the week in order for your emails to be delivered."},
        {"fax without number", [](ScheduleValues& v) { v.fax = true; }, 4, ScheduleInput::FaxNumber,
         "You must enter a fax number in order to receive your emails at a fax machine."},
        {"fax number of one blank",
         [](ScheduleValues& v) {
             v.fax = true;
             // Only an empty number is refused; a single blank counts as entered.
             v.fax_number = " ";
         },
         0, ScheduleInput::Pager, nullptr},
        {"fax switched off by the administrator",
         [](ScheduleValues& v) {
             v.fax = true;
             // With fax closed its number is not asked for, and the pager still serves as the
             // device.
             v.fax_open = false;
         },
         0, ScheduleInput::Pager, nullptr},
        {"call without number", [](ScheduleValues& v) { v.call = true; }, 5,
         ScheduleInput::CallNumber, "You must enter a valid telephone number."},
        {"e-mail without address", [](ScheduleValues& v) { v.email = true; }, 6,
         ScheduleInput::EmailAddress,
         "You must enter an email address in order to have your emails forwarded to another "
         "email address."},
        {"no device", [](ScheduleValues& v) { v.pager = false; }, 7, ScheduleInput::Pager,
         seven_switch, seven_close},
        {"inactive without weekday or device",
         [](ScheduleValues& v) {
             // An inactive schedule skips checks 3 and 7. The next case shows that it does not
             // skip the fax number, check 4.
             v.active = false;
             v.pager = false;
             v.weekdays[0] = false;
         },
         0, ScheduleInput::Pager, nullptr},
        {"inactive with a fax and no number",
         [](ScheduleValues& v) {
             v.active = false;
             v.fax = true;
         },
         4, ScheduleInput::FaxNumber,
         "You must enter a fax number in order to receive your emails at a fax machine."},
    };
    for (const auto& c : cases) {
        for (const auto caller : {ScheduleCaller::TabSwitch, ScheduleCaller::Close}) {
            SCOPED_TRACE(std::string(c.name) + (caller == ScheduleCaller::Close ? " (close)" : ""));
            ScheduleValues v = passing(caller);
            c.change(v);
            const auto refusal = schedule_checks(v);
            // An ASSERT, because reading refusal below needs a value whenever a check number is
            // expected.
            ASSERT_EQ(refusal.has_value(), c.check != 0);
            if (!refusal) continue;
            EXPECT_EQ(refusal->check, c.check);
            EXPECT_EQ(refusal->input, c.input);
            const char* message =
                caller == ScheduleCaller::Close && c.close_message ? c.close_message : c.message;
            EXPECT_EQ(refusal->message, message);
            // Asking for one check by number must give the same text as the full run; v carries
            // the caller, so the wording follows it.
            EXPECT_EQ(schedule_check(c.check, v)->message, message);
        }
    }
}

TEST(ScheduleChecks, TheCallersOrders) {
    // Three faults at once: END before START (2), no weekday (3) and a fax without number (4). The
    // number returned shows which check ran first.
    ScheduleValues v = passing();
    v.fax = true;
    v.weekdays[0] = false;
    v.end = "07:00 AM";
    EXPECT_EQ(schedule_checks(v)->check, 2); // dates, times, weekdays first
    v.end = "05:00 PM";
    // With the times repaired, the weekday is next on a tab switch.
    EXPECT_EQ(schedule_checks(v)->check, 3);
    v.caller = ScheduleCaller::Close;
    EXPECT_EQ(schedule_checks(v)->check, 4); // fax number first
    // Breaking the times again still gives 4, so on close the fax number comes before the times as
    // well as the weekdays.
    v.end = "07:00 AM";
    EXPECT_EQ(schedule_checks(v)->check, 4);
}

TEST(ScheduleChecks, ConflictMessages) {
    // The flag marks specific dates. It matters only on a tab switch, where all dates give the
    // second wording; the other three combinations give the first.
    const ScheduleConflict specific{"SCHEDULE 3", true}, all_dates{"SCHEDULE 3", false};
    const QString first = "There is a schedule conflict with the SCHEDULE 3 schedule.  Disable the "
                          "current schedule and reconcile it with the conflicting schedule.";
    const QString second = "There is a schedule conflict with this schedule and the SCHEDULE 3 "
                           "schedule.  Disable the current schedule and reconcile it with the "
                           "conflicting schedule.";
    EXPECT_EQ(specific.message(ScheduleCaller::TabSwitch), first);
    EXPECT_EQ(all_dates.message(ScheduleCaller::TabSwitch), second);
    EXPECT_EQ(specific.message(ScheduleCaller::Close), first);
    EXPECT_EQ(all_dates.message(ScheduleCaller::Close), first);
}

} // namespace
