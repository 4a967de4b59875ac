/*
 * Judges a schedule held as plain values, first by itself and then against the user's other rows.
 * schedule_checks runs schedule_check in the caller's order and stops at the first refusal, which
 * carries the message and the input to focus. schedule_conflict reads the stored rows and drops
 * each one that a single test proves harmless; the first row left over is the conflict. None of
 * this writes to a row.
 */
#include "startup/schedulechecks.h"
#include "startup/User.h"
#include "startup/timegrid.h"
#include "store/datasource.h"

namespace {

bool any(const std::array<bool, 7>& days) {
    for (bool d : days)
        if (d) return true;
    return false;
}

} // namespace

std::optional<ScheduleRefusal> schedule_check(int n, const ScheduleValues& v) {
    switch (n) {
    case 1:
        // Equal dates pass, and a missing date skips the check.
        if (v.specific_dates && v.from.isValid() && v.to.isValid() && v.from > v.to)
            return ScheduleRefusal{1, "The FROM date may not be greater than the TO date.",
                                   ScheduleInput::FromDate};
        break;
    case 2: {
        const auto start = timegrid::minutes_of(v.start);
        const auto end = timegrid::minutes_of(v.end);
        // Equal times pass, and a text that gives no minutes skips the check. A span over
        // midnight, such as 10:00 PM to 6:00 AM, is refused because its end comes first.
        if (start && end && *end < *start)
            return ScheduleRefusal{2, "The START time may not be greater than the END time.",
                                   ScheduleInput::StartTime};
        break;
    }
    case 3:
        // An inactive schedule may be left without days; check 7 makes the same exception for
        // devices.
        if (v.active && !any(v.weekdays))
            return ScheduleRefusal{3,
                                   "You must select at least one day of the week in order for "
                                   "your emails to be delivered.",
                                   ScheduleInput::Monday};
        break;
    case 4:
        // The number is demanded only when the device is ticked and can be changed here. Checks 5
        // and 6 follow the same pattern.
        if (v.fax_open && v.fax && v.fax_number.isEmpty())
            return ScheduleRefusal{4,
                                   "You must enter a fax number in order to receive your emails "
                                   "at a fax machine.",
                                   ScheduleInput::FaxNumber};
        break;
    case 5:
        if (v.call_open && v.call && v.call_number.isEmpty())
            return ScheduleRefusal{5, "You must enter a valid telephone number.",
                                   ScheduleInput::CallNumber};
        break;
    case 6:
        if (v.email_open && v.email && v.email_address.isEmpty())
            return ScheduleRefusal{6,
                                   "You must enter an email address in order to have your emails "
                                   "forwarded to another email address.",
                                   ScheduleInput::EmailAddress};
        break;
    case 7:
        if (v.active && !v.pager && !v.fax && !v.call && !v.email)
            return ScheduleRefusal{
                7,
                v.caller == ScheduleCaller::Close
                    ? "You must enabled an output device in order to receive emails in accordance "
                      "with this schedule, or deactivate this schedule."
                    : "You must enabled an output device in order to receive emails in accordance "
                      "with this schedule, or disable the schedule.",
                ScheduleInput::Pager};
        break;
    }
    return std::nullopt;
}

std::optional<ScheduleRefusal> schedule_checks(const ScheduleValues& values) {
    static constexpr int tab_switch[] = {1, 2, 3, 4, 5, 6, 7};
    static constexpr int close[] = {4, 5, 6, 7, 1, 2, 3};
    // Both arrays must keep the same length: the conditional then yields one array type that the
    // loop can walk. The order decides which message the user sees when several checks would fail.
    for (int n : values.caller == ScheduleCaller::Close ? close : tab_switch)
        if (auto refusal = schedule_check(n, values)) return refusal;
    return std::nullopt;
}

QString ScheduleConflict::message(ScheduleCaller caller) const {
    if (dates_applied || caller == ScheduleCaller::Close)
        return "There is a schedule conflict with the " + name +
               " schedule.  Disable the current schedule and reconcile it with the conflicting "
               "schedule.";
    return "There is a schedule conflict with this schedule and the " + name +
           " schedule.  Disable the current schedule and reconcile it with the conflicting "
           "schedule.";
}

std::optional<ScheduleConflict> schedule_conflict(DataSource& rows, const ScheduleValues& v,
                                                  int left_out) {
    // This replaces the query of the source passed in. Afterwards the source stands on the
    // conflicting row, or at the end when there is none, so it should not be one whose current row
    // the caller still needs.
    rows.RecordSource = "select * from SchInterval where Peopleid = ? and schID <> ? order by schID";
    rows.Parameters = {User::cur_user_id, left_out};
    rows.refresh();
    Recordset& rs = rows.recordset();
    static const char* const day_fields[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    // The 0 used for a missing date is only a filler; the has_ flags keep it out of the
    // comparisons.
    const bool has_from = v.from.isValid(), has_to = v.to.isValid();
    const qint64 from = has_from ? v.from.toJulianDay() : 0;
    const qint64 to = has_to ? v.to.toJulianDay() : 0;
    const auto start = timegrid::minutes_of(v.start);
    const auto end = timegrid::minutes_of(v.end);
    for (; !rs.at_end(); rs.move_next()) {
        // A value that cannot be read clears nothing.
        const bool dates_apply = v.specific_dates && !rs.field("alldates").toBool();
        // When either schedule runs on all dates, the date test is skipped and the row goes on to
        // the weekday test.
        if (dates_apply) {
            const auto row_start = timegrid::day_number(rs.field("startdate"));
            const auto row_end = timegrid::day_number(rs.field("enddate"));
            // Both ends belong to the range: a schedule starting on the day the row ends is not
            // cleared here.
            if ((has_from && row_end && from > *row_end) || (has_to && row_start && to < *row_start))
                continue;
        }
        bool shared_day = false;
        for (int d = 0; d < 7; ++d)
            shared_day = shared_day || (v.weekdays[std::size_t(d)] && rs.field(day_fields[d]).toBool());
        if (!shared_day) continue;
        const auto row_start_time = timegrid::minutes_of(rs.field("starttime"));
        const auto row_end_time = timegrid::minutes_of(rs.field("endtime"));
        // Times that only touch still overlap: 8:00 AM to 12:00 PM is not cleared by a row from
        // 12:00 PM to 1:00 PM, since neither comparison is strict enough to hold for equal values.
        if ((start && row_end_time && *start > *row_end_time) ||
            (end && row_start_time && *end < *row_start_time))
            continue;
        const bool shared_device = (v.pager && rs.field("pagersend").toBool()) ||
                                   (v.fax && rs.field("faxsend").toBool()) ||
                                   (v.call && rs.field("callsend").toBool()) ||
                                   (v.email && rs.field("emailsend").toBool());
        if (!shared_device) continue;
        // Two schedules conflict only while both are active, so disabling either one resolves it.
        if (!(v.active && rs.field("active").toBool())) continue;
        return ScheduleConflict{rs.text("schdname").toUpper(), dates_apply};
    }
    return std::nullopt;
}
