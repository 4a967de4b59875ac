/*
 * Loads the user's active interval schedules and one-time entries into plain structs, compares
 * them in memory and writes the differences back row by row. schedule_of() and once_of() turn rows
 * into day numbers and minutes, covers() decides whether a schedule contains an entry, and
 * keep_one_time_entries() drives them inside one transaction. The copies in memory are kept in
 * step with the updates, because the final delete pass judges the entries by them and does not
 * read the table again.
 */
#include "schedules/onetimeupkeep.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/timegrid.h"
#include "store/database.h"
#include "store/recordset.h"
#include <array>
#include <memory>
#include <vector>

namespace {

// Pager, fax, call, e-mail: the order devices are cleared in.
const char* const device_fields[] = {"pagersend", "faxsend", "callsend", "emailsend"};
// Sunday first, as QDate::dayOfWeek() % 7 counts.
const char* const weekday_fields[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// Dates are day numbers and times are minutes, so containment is plain integer comparison.
// first_day and last_day mean nothing while alldates is set, and a row with readable false covers
// no entry.
struct Schedule {
    bool readable = true;
    bool alldates = false;
    qint64 first_day = 0, last_day = 0;
    std::array<bool, 7> days{};
    int start = 0, end = 0;
    std::array<bool, 4> devices{};
};

// A date or time that cannot be read stays empty instead of spoiling the row: such an entry can
// still be deleted for having no device.
struct Once {
    qint64 id = 0;
    std::optional<qint64> day;
    int weekday = 0;
    std::optional<int> start, end;
    std::array<bool, 4> devices{};
};

Schedule schedule_of(const Recordset& rs) {
    Schedule s;
    s.alldates = rs.field("alldates").toBool();
    if (!s.alldates) {
        const auto first = timegrid::day_number(rs.field("startdate"));
        const auto last = timegrid::day_number(rs.field("enddate"));
        if (first && last) {
            s.first_day = *first;
            s.last_day = *last;
        } else {
            // One missing bound makes the schedule unreadable rather than open-ended, so it clears
            // nothing.
            s.readable = false;
        }
    }
    const auto start = timegrid::minutes_of(rs.field("starttime"));
    const auto end = timegrid::minutes_of(rs.field("endtime"));
    if (start && end) {
        s.start = *start;
        s.end = *end;
    } else {
        s.readable = false;
    }
    for (int d = 0; d < 7; ++d) s.days[std::size_t(d)] = rs.field(weekday_fields[d]).toBool();
    for (int i = 0; i < 4; ++i) s.devices[std::size_t(i)] = rs.field(device_fields[i]).toBool();
    return s;
}

Once once_of(const Recordset& rs) {
    Once o;
    o.id = rs.field("ID").toLongLong();
    if (const auto date = timegrid::date_of(rs.field("schdate"))) {
        o.day = date->toJulianDay();
        // Set only together with day; covers() tests day first, so the default 0 is not taken for
        // a Sunday.
        o.weekday = date->dayOfWeek() % 7;
    }
    o.start = timegrid::minutes_of(rs.field("starttime"));
    o.end = timegrid::minutes_of(rs.field("endtime"));
    for (int i = 0; i < 4; ++i) o.devices[std::size_t(i)] = rs.field(device_fields[i]).toBool();
    return o;
}

// An entry whose date or times cannot be read is covered by no schedule.
bool covers(const Schedule& s, const Once& o) {
    if (!s.readable || !o.day || !o.start || !o.end) return false;
    if (!s.alldates && (*o.day < s.first_day || *o.day > s.last_day)) return false;
    if (!s.days[std::size_t(o.weekday)]) return false;
    // The entry must lie wholly inside: 480 to 600 covers 495 to 510, both ends included, but not
    // 590 to 605.
    return *o.start >= s.start && *o.end <= s.end;
}

} // namespace

void keep_one_time_entries(Database& db, Trap& trap, QDate today) {
    trap([&] {
        // Begun before anything is read: what is read is what the writes change.
        Transaction tx(db);
        auto shared = db.shared_from_this();
        std::vector<Schedule> schedules;
        {
            Recordset rs(shared,
                         "select * from SchInterval where Peopleid = ? and active <> 0 order by "
                         "schID",
                         {User::cur_user_id});
            for (; !rs.at_end(); rs.move_next()) schedules.push_back(schedule_of(rs));
        }
        std::vector<Once> entries;
        {
            Recordset rs(shared, "select * from SchOnce where peopleid = ? order by schdate, ID",
                         {User::cur_user_id});
            for (; !rs.at_end(); rs.move_next()) entries.push_back(once_of(rs));
        }

        // Each schedule sees the entries as the schedules before it left them.
        for (const Schedule& s : schedules) {
            for (Once& o : entries) {
                if (!covers(s, o)) continue;
                for (int i = 0; i < 4; ++i) {
                    // Only a device set on both sides is written, so one cleared by an earlier
                    // schedule causes no second update.
                    if (!s.devices[std::size_t(i)] || !o.devices[std::size_t(i)]) continue;
                    db.exec(QString("update SchOnce set %1 = 0 where ID = ?").arg(device_fields[i]),
                            {o.id});
                    o.devices[std::size_t(i)] = false;
                }
            }
        }

        std::sort(entries.begin(), entries.end(),
                  [](const Once& a, const Once& b) { return a.id < b.id; });
        const qint64 today_number = today.toJulianDay();
        for (const Once& o : entries) {
            const bool no_device = !o.devices[0] && !o.devices[1] && !o.devices[2] && !o.devices[3];
            // An entry dated 14 days back stays and one dated 15 days back goes; one without a
            // readable date is not deleted for its age.
            const bool old = o.day && today_number - *o.day > 14;
            if (no_device || old) db.exec("delete from SchOnce where ID = ?", {o.id});
        }
        tx.commit();
    });
}
