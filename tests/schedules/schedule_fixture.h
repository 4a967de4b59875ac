#pragma once
// A logged-in user (id "101") whose schedule rows and one-time entries the tests write, and a
// day planner of their own for the day view.
#include "platform/clock.h"
#include "platform/dayplanner.h"
#include "schedules/dayview.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/recordset.h"
#include "support/session.h"
#include <QDate>
#include <map>

namespace testsupport {

using Fields = std::map<QString, QVariant>;

// Monday, 28 December 2026.
inline const QDate monday(2026, 12, 28);

class ScheduleTest : public UserSessionTest {
  protected:
    ScheduleTest()
        : UserSessionTest({{"Pat Smith", "101", "1234", false}, {"Lee Jones", "102", "4321", false}},
                          "101", "Pat Smith") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        dayview::retry_wait_ms = 20;
        dayview::step_hook = {};
        appclock::set_today(monday);
    }
    void TearDown() override {
        dayview::retry_wait_ms = 2000;
        dayview::step_hook = {};
        UserSessionTest::TearDown();
    }

  public:
    TempInstall& data() { return *install; }

    // Makes the user's interval schedule schID (0 to 9, -1 the download row) active on every
    // date and weekday from 08:00 AM to 05:00 PM with no device, then sets the fields given.
    // Returns its record id.
    qint64 interval(int sch_id, const Fields& fields = {}) {
        Recordset rs(basCommon::app_db,
                     "select * from SchInterval where Peopleid = ? and schID = ?",
                     {QString("101"), sch_id});
        rs.edit();
        Fields all{{"active", true},          {"alldates", true},      {"starttime", "08:00 AM"},
                   {"endtime", "05:00 PM"},   {"pagersend", false},    {"faxsend", false},
                   {"callsend", false},       {"emailsend", false},    {"faxnumber", QVariant()},
                   {"callnumber", QVariant()}, {"fwdemailaddress", QVariant()}};
        for (const char* day : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"}) all[day] = true;
        for (const auto& [k, v] : fields) all[k] = v;
        for (const auto& [k, v] : all) rs.set(k, v);
        rs.update();
        return rs.field("ID").toLongLong();
    }

    // Adds a one-time entry of the user on Monday at 10:00 AM with no device, then the fields
    // given. Returns its record id.
    qint64 once(const Fields& fields = {}) {
        Recordset rs(basCommon::app_db, "SchOnce");
        rs.add_new();
        Fields all{{"peopleid", "101"},     {"schdate", monday}, {"starttime", "10:00 AM"},
                   {"endtime", "10:15 AM"}, {"onhold", false},   {"Alltimes", false}};
        for (const auto& [k, v] : fields) all[k] = v;
        for (const auto& [k, v] : all) rs.set(k, v);
        rs.update();
        return rs.last_added_id();
    }

    // The tasks of a slot, as "text" (red ones as "text|red").
    std::vector<QString> tasks_at(int slot) const {
        std::vector<QString> out;
        const QTime start = QTime(0, 0).addSecs(slot * 15 * 60);
        for (int i = 0; i < planner.Tasks().count(); ++i) {
            const auto& t = planner.Tasks().at(i);
            if (t.start != start) continue;
            out.push_back(t.text + (t.colour == QColor(255, 0, 0) ? "|red" : ""));
        }
        return out;
    }

    DayPlanner planner;
};

} // namespace testsupport
