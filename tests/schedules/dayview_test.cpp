/*
 * Checks how stored schedules become a day view of quarter-hour slots: a tag string per slot, a
 * list of entries beside it, and the planner's tasks. Tests store rows with the fixture's
 * interval() and once(), call load_day_view for a date and read the results back from the arrays
 * in User and from the planner. Those arrays are shared by the whole program, so a build has to
 * replace what the previous one left. The table covers the outcome for given rows; the later tests
 * cover the entries, rebuilding, retries and a request that arrives during a build.
 */
#include "schedule_fixture.h"
#include "support/hooks.h"
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;
using Entry = User::SlotEntry;

namespace {

using Ids = std::map<QString, qint64>;

struct Case {
    const char* name;
    // Stores the rows and notes their ids under letters, since an id is known only after the
    // insert and the expected texts have to name it.
    std::function<void(ScheduleTest&, Ids&)> make;
    // Expected tags by slot ("{A}" is the record id named A); slots not listed are empty
    // unless every_slot is set, when the tag of slot 0 is expected on all of 0 to 95.
    std::map<int, QString> tags;
    // Counts over the whole day, one for each device in each slot: two devices from 08:00 AM to
    // 05:00 PM give 37 * 2 = 74.
    int task_count;
    // Checked only for the slots listed; an empty list demands that the slot has no task. Tasks
    // come in the order pager, fax, phone, email whatever the order in the tag, and the text taken
    // from the end of the tag has no trailing space.
    std::map<int, std::vector<QString>> tasks;
    const char* message = nullptr;
    QDate date = monday;
};

class DayViewCases : public ScheduleTest, public ::testing::WithParamInterface<Case> {
  public:
    // The table is built outside any test, so its functions get the running fixture handed to them
    // to reach interval() and once().
    void make(Ids& ids) { GetParam().make(*this, ids); }
};

QString with_ids(QString text, const Ids& ids) {
    for (const auto& [name, id] : ids) text.replace("{" + name + "}", QString::number(id));
    return text;
}

TEST_P(DayViewCases, TagsTasksAndMessages) {
    const Case& c = GetParam();
    Ids ids;
    make(ids);
    MessageBoxScript boxes;
    if (c.message) boxes.expect(c.message);
    load_day_view(planner, c.date);
    EXPECT_TRUE(boxes.done());
    // 11:45 PM is slot 95; slot 96 exists in the array as well and has to stay empty.
    for (int q = 0; q < 97; ++q) {
        const auto it = c.tags.find(q);
        const QString want = it == c.tags.end() ? QString() : with_ids(it->second, ids);
        EXPECT_EQ(User::day_slots[q], want) << "slot " << q;
    }
    EXPECT_EQ(planner.Tasks().count(), c.task_count);
    for (const auto& [q, texts] : c.tasks) {
        std::vector<QString> want;
        for (const auto& t : texts) want.push_back(with_ids(t, ids));
        EXPECT_EQ(tasks_at(q), want) << "slot " << q;
    }
}

std::map<int, QString> run_of(int first, int last, const QString& tag) {
    // Both ends count: a slot is hour * 4 plus the quarter, so 08:00 AM is 32, 05:00 PM is 68, and
    // that run holds 37 slots.
    std::map<int, QString> m;
    for (int q = first; q <= last; ++q) m[q] = tag;
    return m;
}

std::map<int, QString> with(std::map<int, QString> m, int q, const QString& tag) {
    m[q] = tag;
    return m;
}

const Fields fax_and_phone{{"faxsend", true}, {"faxnumber", "555-1234"},
                           {"callsend", true}, {"callnumber", "555-9876"}};
const QString fax_and_phone_tag = "{A}I- Fax 555-1234 {A}I- Phone 555-9876 ";

Fields merged(Fields a, const Fields& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}

const Case cases[] = {
    {"Empty", [](ScheduleTest&, Ids&) {}, {}, 0, {}},
    {"EightToFiveFaxAndPhone",
     [](ScheduleTest& t, Ids& ids) { ids["A"] = t.interval(0, fax_and_phone); },
     run_of(32, 68, fax_and_phone_tag),
     74,
     {{32, {"FAX 555-1234 ", "PHONE 555-9876"}}, {68, {"FAX 555-1234 ", "PHONE 555-9876"}},
      {31, {}},
      {69, {}}}},
    {"EndBeforeStart",
     [](ScheduleTest& t, Ids& ids) {
         // The end, slot 28, is before the start, slot 32, and the run is empty; it does not wrap
         // past midnight.
         ids["A"] = t.interval(0, merged(fax_and_phone, {{"endtime", "07:00 AM"}}));
     },
     {},
     0,
     {}},
    {"StartDateAfterTheDate",
     [](ScheduleTest& t, Ids& ids) {
         // The dates count only with alldates off; this range starts one day after Monday the
         // 28th.
         ids["A"] = t.interval(0, merged(fax_and_phone, {{"alldates", false},
                                                      {"startdate", "12/29/2026"},
                                                      {"enddate", "12/31/2026"}}));
     },
     {},
     0,
     {}},
    {"EndDateIsTheDate",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, merged(fax_and_phone, {{"alldates", false},
                                                      {"startdate", "12/01/2026"},
                                                      {"enddate", "12/28/2026"}}));
     },
     run_of(32, 68, fax_and_phone_tag),
     74,
     {}},
    {"NullFaxNumberGivesThePagerAlone",
     [](ScheduleTest& t, Ids& ids) {
         // No number is stored for the fax, which drops that device alone: 37 tasks, not 74.
         ids["A"] = t.interval(0, {{"pagersend", true}, {"faxsend", true}});
     },
     run_of(32, 68, "{A}I- Pager "),
     37,
     {{40, {"PAGE |red"}}}},
    {"NoDevice", [](ScheduleTest& t, Ids& ids) { ids["A"] = t.interval(0); }, run_of(32, 68, "???"),
     0, {}},
    {"OneTimeBeforeIntervalWithoutRepeatingItsDevice",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, {{"pagersend", true}});
         // At slot 40 (10:00 AM) only the fax is added, as the interval already pages there: 37 +
         // 1 = 38 tasks.
         ids["S"] = t.once({{"pagersend", true}, {"faxsend", true}, {"faxnumber", "321"}});
     },
     with(run_of(32, 68, "{A}I- Pager "), 40, "{S}S- Fax 321  {A}I- Pager "),
     38,
     {{40, {"PAGE |red", "FAX 321 "}}}},
    {"OneTimeWithoutDeviceInAnEmptySlot",
     [](ScheduleTest& t, Ids& ids) { ids["S"] = t.once(); }, {}, 0, {}},
    {"OneTimeWithoutDeviceWhereTheSlotHeldQuestionMarks",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0);
         ids["S"] = t.once();
     },
     run_of(32, 68, "???"),
     0,
     {}},
    {"OneTimeReplacesQuestionMarksAndTheIntervalEntries",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, {{"pagersend", true}});
         // Schedule B has no device and puts question marks in each of its slots. With those
         // present the one-time fax takes slot 40 over completely, the interval's page included,
         // so 36 pages and 1 fax make 37.
         ids["B"] = t.interval(1);
         ids["S"] = t.once({{"faxsend", true}, {"faxnumber", "321"}});
     },
     with(run_of(32, 68, "{A}I- Pager ???"), 40, "{S}S- Fax 321 "),
     37,
     {{40, {"FAX 321"}}, {41, {"PAGE |red"}}}},
    {"WholeDayEntry",
     [](ScheduleTest& t, Ids& ids) {
         ids["S"] = t.once({{"Alltimes", true}, {"callsend", true}, {"callnumber", "777"}});
     },
     run_of(0, 95, "{S}S- Phone 777  "),
     96,
     {{0, {"PHONE 777"}}, {95, {"PHONE 777"}}}},
    {"The256thTaskIsRefusedOnce",
     [](ScheduleTest& t, Ids& ids) {
         // Three devices in 96 slots would be 288 tasks. 255 / 3 = 85, so slots 0 to 84 get theirs
         // and slot 85 none, while the tags are still written for all 96.
         ids["A"] = t.interval(0, {{"starttime", "12:00 AM"},
                                   {"endtime", "11:45 PM"},
                                   {"pagersend", true},
                                   {"faxsend", true},
                                   {"faxnumber", "1"},
                                   {"emailsend", true},
                                   {"fwdemailaddress", "a@b.c"}});
     },
     run_of(0, 95, "{A}I- Pager {A}I- Fax 1 {A}I- Email a@b.c "),
     255,
     {{84, {"PAGE |red", "FAX 1 ", "EMAIL a@b.c"}}, {85, {}}},
     "You may not schedule more than 255 tasks for a given day.  Please remove some of your "
     "scheduled activity."},
    {"NotADateStandsForToday",
     [](ScheduleTest& t, Ids& ids) { ids["A"] = t.interval(0, {{"pagersend", true}, {"sun", false}, {"tue", false}}); },
     run_of(32, 68, "{A}I- Pager "),
     37,
     {},
     nullptr,
     QDate()},
    {"OnHoldMakesNoDifference",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, {{"pagersend", true}, {"onhold", true}});
         ids["S"] = t.once({{"callsend", true}, {"callnumber", "9"}, {"onhold", true}});
     },
     with(run_of(32, 68, "{A}I- Pager "), 40, "{S}S- Phone 9  {A}I- Pager "),
     38,
     {{40, {"PAGE |red", "PHONE 9 "}}}},
    {"OtherWeekdayAndOtherUsersShowNothing",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, {{"pagersend", true}, {"mon", false}});
         t.once({{"peopleid", "102"}, {"pagersend", true}});
         t.once({{"schdate", QDate(2026, 12, 29)}, {"pagersend", true}});
     },
     {},
     0,
     {}},
    // Addresses that the tag's text would be cut at.
    {"AddressesHoldingTheLettersTheTagIsReadBy",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, {{"emailsend", true}, {"fwdemailaddress", "jSmith@Fax.x.org?"},
                                   {"callsend", true}, {"callnumber", "555 IS"}});
     },
     run_of(32, 68, "{A}I- Email jSmith@Fax.x.org? {A}I- Phone 555 IS "),
     74,
     {{40, {"PHONE 555 IS", "EMAIL jSmith@Fax.x.org? "}}}},
    {"AQuestionMarkInAnAddressKeepsTheOtherEntries",
     [](ScheduleTest& t, Ids& ids) {
         ids["A"] = t.interval(0, {{"emailsend", true}, {"fwdemailaddress", "who?@x.org"}});
         ids["S"] = t.once({{"pagersend", true}});
     },
     with(run_of(32, 68, "{A}I- Email who?@x.org "), 40, "{S}S- Pager  {A}I- Email who?@x.org "),
     38,
     {{40, {"PAGE |red", "EMAIL who?@x.org"}}}},
    {"ADateIn2031",
     [](ScheduleTest& t, Ids& ids) {
         ids["S"] = t.once({{"schdate", QDate(2031, 1, 6)}, {"faxsend", true}, {"faxnumber", "42"}});
     },
     {{40, "{S}S- Fax 42  "}},
     1,
     {{40, {"FAX 42"}}},
     nullptr,
     QDate(2031, 1, 6)},
    {"UnreadableTimesAndDatesShowNothing",
     [](ScheduleTest& t, Ids& ids) {
         // Rows A, B and S each lack a value needed to place them and are skipped, while C still
         // shows.
         ids["A"] = t.interval(0, {{"pagersend", true}, {"starttime", QVariant()}});
         ids["B"] = t.interval(1, {{"pagersend", true}, {"alldates", false},
                                   {"startdate", QVariant()}, {"enddate", "12/31/2030"}});
         ids["S"] = t.once({{"pagersend", true}, {"starttime", QVariant()}});
         // Start and end are the same slot, 9 * 4 = 36, which still counts once.
         ids["C"] = t.interval(2, {{"callsend", true}, {"callnumber", "1"},
                                   {"starttime", "09:00 AM"}, {"endtime", "09:00 AM"}});
     },
     {{36, "{C}I- Phone 1 "}},
     1,
     {}},
};

INSTANTIATE_TEST_SUITE_P(DayView, DayViewCases, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

class DayViewTest : public ScheduleTest {};

TEST_F(DayViewTest, EntriesBesideTheTags) {
    const qint64 a = interval(0, {{"pagersend", true}, {"faxsend", true}, {"faxnumber", "x S-1"}});
    // A six-digit record id.
    install->exec("insert into SchOnce (ID, peopleid) values (123455, '102')");
    const qint64 s = once({{"callsend", true}, {"callnumber", "99"}, {"faxsend", true},
                           {"faxnumber", "7"}});
    ASSERT_EQ(s, 123456);
    load_day_view(planner, monday);
    // One-time entries stand first. The one-time fax to 7 is missing because the interval has a
    // fax in this slot already.
    const auto& es = User::day_slot_entries[40];
    ASSERT_EQ(es.size(), 3u);
    EXPECT_EQ(es[0].record_id, s);
    EXPECT_EQ(es[0].source, Entry::Source::OneTime);
    EXPECT_EQ(es[0].device, Entry::Device::Phone);
    EXPECT_EQ(es[0].number, "99");
    EXPECT_EQ(es[1].record_id, a);
    EXPECT_EQ(es[1].device, Entry::Device::Pager);
    EXPECT_EQ(es[2].device, Entry::Device::Fax);
    EXPECT_EQ(es[2].number, "x S-1");
    EXPECT_EQ(User::day_slots[40], QString("123456S- Phone 99  %1I- Pager %1I- Fax x S-1 ").arg(a));
    EXPECT_EQ(tasks_at(40), (std::vector<QString>{"PAGE |red", "FAX x S-1", "PHONE 99 "}));
    EXPECT_EQ(User::day_slot_entries[41].size(), 2u);
    EXPECT_TRUE(User::day_slot_entries[96].empty());
}

TEST_F(DayViewTest, ABuildReplacesThePreviousOne) {
    interval(0, {{"pagersend", true}, {"tue", false}});
    load_day_view(planner, monday);
    EXPECT_EQ(planner.Tasks().count(), 37);
    load_day_view(planner, monday.addDays(1));
    EXPECT_EQ(planner.Tasks().count(), 0);
    EXPECT_TRUE(User::day_slots[40].isEmpty());
    EXPECT_TRUE(User::day_slot_entries[40].empty());
}

TEST_F(DayViewTest, FailingStepsAreRetriedWithinOneAllowance) {
    interval(0, {{"pagersend", true}});
    once({{"faxsend", true}, {"faxnumber", "5"}});
    const int errors_before = install->count("select * from zError");
    struct Run {
        // Ten failures are absorbed by retrying; the eleventh gives up, shows the message once and
        // leaves the planner empty.
        int failures;
        const char* message;
        int tasks;
    };
    // Failures spread over the steps: the allowance is for the whole build.
    for (const Run run : {Run{2, nullptr, 38}, Run{10, nullptr, 38}, Run{11, "disk I/O error", 0}}) {
        int calls = 0, failed = 0;
        dayview::step_hook = [&] {
            // The first failure at the schedules' query, the others at the entries' query.
            ++calls;
            // Call 2 fails, call 3 passes, and from call 4 on each one fails until the run's
            // number is used up.
            if ((calls == 2 || calls >= 4) && failed < run.failures) {
                ++failed;
                throw AppError(3000, "disk I/O error");
            }
        };
        MessageBoxScript boxes;
        if (run.message) boxes.expect(run.message);
        load_day_view(planner, monday);
        EXPECT_TRUE(boxes.done()) << run.failures;
        EXPECT_EQ(boxes.shown().size(), run.message ? 1u : 0u) << run.failures;
        EXPECT_EQ(planner.Tasks().count(), run.tasks) << run.failures;
        EXPECT_FALSE(dayview::building());
    }
    // Neither the retries nor the build that gave up add to the error table.
    EXPECT_EQ(install->count("select * from zError"), errors_before);
}

TEST_F(DayViewTest, ADateChangeDuringABuildLeavesOneDatesTasks) {
    interval(0, {{"pagersend", true}, {"tue", false}});
    interval(1, {{"callsend", true}, {"callnumber", "1"}, {"mon", false}});
    interval(2, {{"faxsend", true}, {"faxnumber", "2"}, {"tue", false}});
    // The second request arrives while the first build yields after its first row.
    bool asked = false;
    // A zero timer fires only when events are processed, so it can run only while the build
    // yields.
    QTimer::singleShot(0, [&] {
        asked = true;
        EXPECT_TRUE(dayview::building());
        load_day_view(planner, monday.addDays(1));
    });
    load_day_view(planner, monday);
    ASSERT_TRUE(asked);
    // Tuesday has the phone schedule alone, 37 slots. Any page or fax here would come from the
    // Monday build carrying on after the newer request.
    EXPECT_EQ(planner.Tasks().count(), 37);
    for (int i = 0; i < planner.Tasks().count(); ++i)
        EXPECT_EQ(planner.Tasks().at(i).text, "PHONE 1");
}

} // namespace
