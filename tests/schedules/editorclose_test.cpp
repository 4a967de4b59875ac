// The interval editor's checks, conflict test, tab switch and close with the one-time upkeep.
#include "personal/setup.h"
#include "platform/forms.h"
#include "schedule_fixture.h"
#include "schedules/frmintervals.h"
#include "schedules/onetimeupkeep.h"
#include "startup/schedulechecks.h"
#include "store/datasource.h"
#include "support/hooks.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace testsupport;

namespace {

// Monday only, 09:00 AM to 12:00 PM, all dates, pager, active.
ScheduleValues nine_to_noon() {
    ScheduleValues v;
    v.active = true;
    // Index 0 of weekdays stands for Monday, which is why the NoSharedWeekday case moves the other
    // row from "mon" to "tue" to part the two.
    v.weekdays[0] = true;
    v.start = "09:00 AM";
    v.end = "12:00 PM";
    // The dates are filled in although specific_dates is not set here, so they have no effect
    // until a case sets that flag. DisjointDates and TouchingDates do so and then compare 1 to 31
    // December 2026 with the row's own range.
    v.from = QDate(2026, 12, 1);
    v.to = QDate(2026, 12, 31);
    v.pager = true;
    return v;
}

// Starts at the very time at which nine_to_noon() ends, so the two schedules meet at 12:00 PM and
// nowhere else. Monday is not listed because it stays as the fixture's row has it. The name comes
// back in capitals in the expected messages.
const Fields noon_to_five{{"starttime", "12:00 PM"}, {"endtime", "05:00 PM"}, {"pagersend", true},
                          {"sun", false}, {"tue", false}, {"wed", false}, {"thu", false},
                          {"fri", false}, {"sat", false}, {"schdname", "Schedule 3"}};

// Takes the first set by value, so the shared constants stay unchanged, and lets the second set
// win where both hold a key. For example, merging {"starttime", "12:15 PM"} into noon_to_five
// replaces its 12:00 PM and keeps the other fields.
Fields merged(Fields a, const Fields& b) {
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}

struct ConflictCase {
    const char* name;
    Fields row; // schedule 2 (tab 3), tested from tab 0
    // May be empty, in which case the values of nine_to_noon() are tested as they are.
    std::function<void(ScheduleValues&)> change;
    // The full text expected for the tab switch, or nullopt where no conflict may be found.
    std::optional<QString> message;
};

class ConflictTest : public ScheduleTest, public ::testing::WithParamInterface<ConflictCase> {};

// Writes the other schedule as a row but passes the tested one as plain values, because
// schedule_conflict() compares what the editor shows with what is stored. The last argument, 0,
// names the schedule that is being edited, whose stored row must not count against itself.
TEST_P(ConflictTest, AgainstTheOtherRows) {
    const auto& c = GetParam();
    // The download row active on every day without devices, as seeded: never a conflict.
    interval(-1, {{"starttime", "12:00 AM"}, {"endtime", "11:45 PM"}});
    interval(2, c.row);
    // This row has a pager too, so comparing the tested values with their own stored row could
    // report a conflict and spoil the cases that expect none.
    interval(0, {{"pagersend", true}}); // the row left out
    ScheduleValues v = nine_to_noon();
    if (c.change) c.change(v);
    DataSource rows;
    rows.DatabaseName = User::data_path;
    const auto conflict = schedule_conflict(rows, v, 0);
    // This has to be an ASSERT: it ends the test when only one side holds a value, so the
    // dereference of c.message below is reached only with a message present.
    ASSERT_EQ(conflict.has_value(), c.message.has_value());
    if (conflict) {
        EXPECT_EQ(conflict->message(ScheduleCaller::TabSwitch), *c.message);
    }
}

// The two wordings differ in more than style. In the tab switch cases this one is expected when
// both schedules have specific dates, and second_form when at least one of them runs on all dates.
const QString first_form = "There is a schedule conflict with the SCHEDULE 3 schedule.  Disable "
                           "the current schedule and reconcile it with the conflicting schedule.";
const QString second_form = "There is a schedule conflict with this schedule and the SCHEDULE 3 "
                            "schedule.  Disable the current schedule and reconcile it with the "
                            "conflicting schedule.";

// Each case without a conflict changes one condition of the TouchingHours pair or of the date
// ranges. Limits count as shared: 12:00 PM against 12:00 PM conflicts, while a start at 12:15 PM
// does not, and ranges that meet on 12/31/2026 conflict. That day is a Thursday although the
// common weekday is Monday, so dates and weekdays are compared separately. In ThisAllDates the row
// lies in January 2027, outside the from and to values, yet it conflicts because those are ignored
// without specific_dates. The texts and field sets used here must be defined above, since such
// constants are initialised in order of definition.
const ConflictCase conflict_cases[] = {
    {"TouchingHours", noon_to_five, {}, second_form},
    {"RowInactive", merged(noon_to_five, {{"active", false}}), {}, std::nullopt},
    {"ThisInactive", noon_to_five, [](ScheduleValues& v) { v.active = false; }, std::nullopt},
    {"DifferentDevices", merged(noon_to_five, {{"pagersend", false}, {"faxsend", true}}), {},
     std::nullopt},
    {"NoSharedWeekday", merged(noon_to_five, {{"mon", false}, {"tue", true}}), {}, std::nullopt},
    {"LaterHours", merged(noon_to_five, {{"starttime", "12:15 PM"}}), {}, std::nullopt},
    {"DisjointDates",
     merged(noon_to_five, {{"alldates", false}, {"startdate", "01/01/2027"}, {"enddate", "01/31/2027"}}),
     [](ScheduleValues& v) { v.specific_dates = true; }, std::nullopt},
    {"TouchingDates",
     merged(noon_to_five, {{"alldates", false}, {"startdate", "12/31/2026"}, {"enddate", "01/31/2027"}}),
     [](ScheduleValues& v) { v.specific_dates = true; }, first_form},
    {"RowAllDates", noon_to_five, [](ScheduleValues& v) { v.specific_dates = true; }, second_form},
    {"ThisAllDates",
     merged(noon_to_five, {{"alldates", false}, {"startdate", "01/01/2027"}, {"enddate", "01/31/2027"}}),
     {}, second_form},
};

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Schedules, ConflictTest, ::testing::ValuesIn(conflict_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the one-time upkeep ---

struct UpkeepCase {
    const char* name;
    Fields schedule; // schedule 0: all dates, Monday to Friday, 08:00 AM to 05:00 PM, pager
    Fields entry;    // on Monday 28 December 2026 at 10:00 AM, pager
    // The entry is deleted once neither of its devices is left, so a surviving row in this table
    // has at least one of the two set.
    std::optional<std::pair<bool, bool>> left; // pager and fax after; nullopt: deleted
    // Cases that leave this out run on the Monday of the entry itself, which makes the entry zero
    // days old.
    QDate today = monday;
};

class UpkeepTest : public ScheduleTest, public ::testing::WithParamInterface<UpkeepCase> {};

// Stores one schedule and one entry, runs the upkeep once for the given day and reads the entry
// back. The case's fields are merged last, so they can override the pager and the Monday to Friday
// defaults set here.
TEST_P(UpkeepTest, ClearsCoveredDevicesAndPurges) {
    const auto& c = GetParam();
    interval(0, merged({{"pagersend", true}, {"sat", false}, {"sun", false}}, c.schedule));
    const qint64 id = once(merged({{"pagersend", true}}, c.entry));
    Trap trap("frmintervals_form_load ");
    keep_one_time_entries(*basCommon::app_db, trap, c.today);
    EXPECT_FALSE(trap.failed());
    const int rows = install->count("select * from SchOnce where ID = ?", {id});
    // Stops the test if the row's presence is not as expected; the device columns below can be
    // read only from a row that exists.
    ASSERT_EQ(rows, c.left ? 1 : 0);
    if (!c.left) return;
    // Compared with zero rather than with 1, because a tick is stored as -1.
    EXPECT_EQ(install->scalar("select pagersend from SchOnce where ID = ?", {id}).toInt() != 0,
              c.left->first);
    EXPECT_EQ(install->scalar("select faxsend from SchOnce where ID = ?", {id}).toInt() != 0,
              c.left->second);
}

// A second device keeps the entry alive after its pager has been cleared. Without it the row would
// be deleted and a case could not show which device was taken.
const Fields with_fax{{"faxsend", true}, {"faxnumber", "5551234"}};

// Coverage goes by the entry's start: 08:00 AM, the schedule's first minute, is covered, while
// 05:00 PM, its end, and 07:45 AM are not. An entry from 11:45 AM to 12:00 AM is covered even
// though it ends at midnight. Both end dates of a range belong to it. Age is counted in days from
// today: 14 December is 14 days before the 28th and stays, 13 December is 15 days before and goes.
// The age cases switch the schedule off so that coverage cannot delete the entry first.
const UpkeepCase upkeep_cases[] = {
    {"SaturdayIsNotCovered", {}, {{"schdate", QDate(2026, 12, 26)}}, std::pair{true, false},
     QDate(2026, 12, 26)},
    {"MondayLosesItsPagerAndGoes", {}, {}, std::nullopt},
    {"FirstDateOfTheRange", {{"alldates", false}, {"startdate", "12/28/2026"}, {"enddate", "12/31/2026"}},
     with_fax, std::pair{false, true}},
    {"LastDateOfTheRange", {{"alldates", false}, {"startdate", "12/01/2026"}, {"enddate", "12/28/2026"}},
     with_fax, std::pair{false, true}},
    {"DayBeforeTheRange", {{"alldates", false}, {"startdate", "12/29/2026"}, {"enddate", "12/31/2026"}},
     with_fax, std::pair{true, true}},
    {"DayAfterTheRange", {{"alldates", false}, {"startdate", "12/01/2026"}, {"enddate", "12/27/2026"}},
     with_fax, std::pair{true, true}},
    {"TheEightOClockSlot", {}, merged(with_fax, {{"starttime", "08:00 AM"}, {"endtime", "08:15 AM"}}),
     std::pair{false, true}},
    {"TheFiveOClockSlot", {}, merged(with_fax, {{"starttime", "05:00 PM"}, {"endtime", "05:15 PM"}}),
     std::pair{true, true}},
    {"BeforeTheStart", {}, merged(with_fax, {{"starttime", "07:45 AM"}, {"endtime", "08:00 AM"}}),
     std::pair{true, true}},
    {"AMidnightEnd", {}, merged(with_fax, {{"starttime", "11:45 AM"}, {"endtime", "12:00 AM"}}),
     std::pair{false, true}},
    {"AFaxScheduleKeepsThePager", {{"pagersend", false}, {"faxsend", true}}, with_fax,
     std::pair{true, false}},
    {"AnInactiveScheduleClearsNothing", {{"active", false}}, with_fax, std::pair{true, true}},
    {"FourteenDaysOld", {{"active", false}}, {{"schdate", QDate(2026, 12, 14)}},
     std::pair{true, false}},
    {"FifteenDaysOld", {{"active", false}}, {{"schdate", QDate(2026, 12, 13)}}, std::nullopt},
    {"NoDeviceWithNoActiveSchedule", {{"active", false}}, {{"pagersend", false}}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(OneTime, UpkeepTest, ::testing::ValuesIn(upkeep_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The schedule has the same device, and 100 days on an entry of that Monday would be far past the
// 14 days kept. The unreadable text must prevent both, leaving the tick at its stored -1.
TEST_F(ScheduleTest, AnEntryWhoseDateCannotBeReadIsNeitherCoveredNorPurged) {
    interval(0, {{"pagersend", true}});
    const qint64 id = once({{"pagersend", true}});
    install->exec("update SchOnce set schdate = 'someday' where ID = ?", {id});
    Trap trap("frmintervals_form_load ");
    keep_one_time_entries(*basCommon::app_db, trap, monday.addDays(100));
    EXPECT_EQ(install->scalar("select pagersend from SchOnce where ID = ?", {id}).toInt(), -1);
}

// Schedule 0 takes the fax from the first entry and schedule 1 takes the pager, so the row is
// empty only after both have run; a pass that judged each schedule against the original row would
// keep it. The second entry is on the Monday a week later, which shows that coming entries are
// reconciled as well.
TEST_F(ScheduleTest, EachScheduleSeesWhatTheOnesBeforeLeft) {
    interval(0, {{"faxsend", true}, {"faxnumber", "1"}});
    interval(1, {{"pagersend", true}});
    const qint64 both = once({{"pagersend", true}, {"faxsend", true}, {"faxnumber", "2"}});
    const qint64 later = once({{"pagersend", true}, {"schdate", QDate(2027, 1, 4)}});
    Trap trap("frmintervals_form_load ");
    keep_one_time_entries(*basCommon::app_db, trap, monday);
    EXPECT_EQ(install->count("select * from SchOnce where ID in (?, ?)", {both, later}), 0);
    // The upkeep must end its own transaction, or later writes on this connection would stay
    // uncommitted.
    EXPECT_FALSE(basCommon::app_db->in_transaction());
}

// --- the editor ---

class EditorTest : public ScheduleTest {
  protected:
    // Switches on all devices and the schedules after the base fixture has run, so that the
    // editor's checks apply to each device. A test that needs a device off clears its flag before
    // opening the editor.
    void SetUp() override {
        ScheduleTest::SetUp();
        User::gets_pager = User::gets_fax = User::can_send_call = User::can_send_email = true;
        User::sys_schedule = true;
    }
    // Shows the main window with the Monday of the entries selected. Tests that count dayview
    // tasks call this before they open the editor, because the close rebuilds that view.
    setup& main() {
        auto& w = forms::form<setup>();
        w.show();
        w.usertab->setCurrentIndex(1);
        w.monthview->setSelectedDate(monday);
        return w;
    }
    frmintervals& editor() { return forms::form<frmintervals>(); }
    // The column name is put into the text because SQL cannot bind one as a parameter; the
    // schedule's number is bound.
    QVariant stored(int sch_id, const char* field) {
        return install->scalar(QString("select %1 from SchInterval where Peopleid = '101' and "
                                       "schID = ?")
                                   .arg(field),
                               {sch_id});
    }
    // Tells by the form registry whether the click really closed the window. After a true result
    // the tests get the form through editor() again instead of using the old reference.
    bool close(frmintervals& f) {
        f.Command1->click();
        return !forms::is_loaded("frmintervals");
    }
};

// Leaving a tab stores its row together with the system-wide minutes, 45 here, in pollmin. That is
// why schedule 4 also holds 45 after the way back, although nothing was changed on it.
TEST_F(EditorTest, ASwitchStoresTheDownloadIntervalAndTheChangesMade) {
    install->exec("update system set sysgoschmin = 45");
    auto& f = editor();
    f.checksat->setChecked(true);
    f.tabintervals->setCurrentIndex(4);
    EXPECT_EQ(stored(0, "pollmin").toInt(), 45);
    EXPECT_NE(stored(0, "sat").toInt(), 0);
    EXPECT_FALSE(f.checksat->isChecked()); // schedule 4's own row
    f.tabintervals->setCurrentIndex(0);
    EXPECT_TRUE(f.checksat->isChecked());
    EXPECT_EQ(stored(4, "pollmin").toInt(), 45);
}

TEST_F(EditorTest, ARefusedSwitchStaysAndTheNextIsHandledNormally) {
    auto& f = editor();
    f.optionspecificdates->setChecked(true);
    f.fromdatecombo->setDate(QDate(1999, 2, 1));
    f.todatecombo->setDate(QDate(1999, 1, 31));
    f.checkwed->setChecked(false);
    {
        MessageBoxScript boxes;
        boxes.expect("The FROM date may not be greater than the TO date.");
        f.tabintervals->setCurrentIndex(3);
        // Exactly one box: putting the tab bar back to 0 is itself a change of tab, and it must
        // not run the checks a second time.
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_EQ(f.tabintervals->currentIndex(), 0);
    EXPECT_FALSE(f.revertingTab);
    EXPECT_NE(stored(0, "wed").toInt(), 0); // nothing stored
    EXPECT_FALSE(f.checkwed->isChecked());  // the user's edits stay
    // 1 March lies after the FROM date of 1 February, so the range is valid now and the same
    // switch goes through. It also stores the Wednesday that was unticked before the refusal.
    f.todatecombo->setDate(QDate(1999, 3, 1));
    f.tabintervals->setCurrentIndex(3);
    EXPECT_EQ(f.tabintervals->currentIndex(), 3);
    EXPECT_EQ(stored(0, "wed").toInt(), 0);
}

// The two rows touch at 12:00 PM on shared weekdays with a pager each. The switch and the close
// both find this conflict but word it differently: second_form at the switch, first_form at the
// close.
TEST_F(EditorTest, AConflictKeepsTheUserUntilTheScheduleIsInactive) {
    interval(2, merged(noon_to_five, {}));
    interval(0, {{"pagersend", true}, {"starttime", "09:00 AM"}, {"endtime", "12:00 PM"}});
    auto& f = editor();
    {
        MessageBoxScript boxes;
        boxes.expect(second_form);
        f.tabintervals->setCurrentIndex(5);
    }
    EXPECT_EQ(f.tabintervals->currentIndex(), 0);
    {
        MessageBoxScript boxes;
        boxes.expect(first_form);
        EXPECT_FALSE(close(f));
    }
    // An inactive schedule takes part in no conflict, so the same switch that was refused above is
    // now accepted.
    f.checkactive->setChecked(false);
    f.tabintervals->setCurrentIndex(5);
    EXPECT_EQ(f.tabintervals->currentIndex(), 5);
}

TEST_F(EditorTest, AnEmptyNameEmptiesTheNewTabsCaption) {
    interval(0, {{"active", false}, {"schdname", "Work"}});
    interval(1, {{"active", false}, {"schdname", ""}});
    auto& f = editor();
    EXPECT_EQ(f.tabintervals->tabText(0), "Work");
    f.tabintervals->setCurrentIndex(1);
    EXPECT_EQ(f.tabintervals->tabText(1), "");
}

// The order of the checks differs by route. With both the fax number and the weekdays missing, the
// close asks for the number first, while the switch asks for a weekday first. Once the number is
// filled in, the close comes to the weekday too.
TEST_F(EditorTest, TheCloseChecksInItsOrderAndChangesNothingWhenRefused) {
    auto& w = main();
    const qint64 id = once({{"pagersend", true}, {"schdate", QDate(2026, 11, 1)}}); // old
    auto& f = editor();
    f.checkactive->setChecked(true);
    for (QCheckBox* day : {f.checkmon, f.checktues, f.checkwed, f.checkthurs, f.checkfri})
        day->setChecked(false);
    f.faxoption->setChecked(true);
    const int tasks = w.dayview->Tasks().count();
    {
        MessageBoxScript boxes;
        boxes.expect("You must enter a fax number in order to receive your emails at a fax "
                     "machine.");
        EXPECT_FALSE(close(f));
    }
    // The old entry is one that the upkeep would purge. Its survival shows that a refused close
    // stops before the upkeep, and the unchanged task count that the day view was not rebuilt.
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {id}), 1);
    EXPECT_EQ(w.dayview->Tasks().count(), tasks);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        MessageBoxScript boxes;
        boxes.expect("You must select at least one day of the week");
        f.tabintervals->setCurrentIndex(1); // the switch asks for a weekday first
        EXPECT_EQ(f.tabintervals->currentIndex(), 0);
        f.txtfaxnumber->setText("5551234");
        boxes.expect("You must select at least one day of the week");
        EXPECT_FALSE(close(f));
    }
}

TEST_F(EditorTest, AnAcceptedCloseStoresReconcilesAndRebuilds) {
    auto& w = main();
    interval(0, {{"active", false}});
    const qint64 covered = once({{"pagersend", true}});
    // At 06:00 AM this entry lies before the schedule's 08:00 AM start and uses another device, so
    // it has to outlive the upkeep.
    const qint64 other = once({{"faxsend", true}, {"faxnumber", "5551234"},
                               {"starttime", "06:00 AM"}, {"endtime", "06:15 AM"}});
    load_day_view(monday);
    EXPECT_EQ(w.dayview->Tasks().count(), 2);
    auto& f = editor();
    // The change on the shown tab takes part.
    f.checkactive->setChecked(true);
    f.pageroption->setChecked(true);
    EXPECT_TRUE(close(f));
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {covered}), 0);
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {other}), 1);
    EXPECT_NE(stored(0, "active").toInt(), 0);
    EXPECT_FALSE(stored(0, "pollmin").toInt() == 45);
    // Rebuilt: the interval's pages and the other entry's fax, the deleted entry gone.
    EXPECT_EQ(w.dayview->Tasks().count(), 37 + 1);
    // Slot 40 is the covered entry's old place: 40 quarter hours after midnight is 10:00 AM.
    for (const auto& e : User::day_slot_entries[40]) EXPECT_NE(e.record_id, covered);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Another workstation's write lock, held from the start until released.
class HeldLock {
  public:
    explicit HeldLock(const QString& path) {
        // A separate connection is needed, since SQLite does not let a connection's own lock block
        // it.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything. If it fails,
        // held_ stays false, so tests must check held() before they rely on the lock.
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~HeldLock() {
        // Ends the transaction before the connection is closed.
        release();
        sqlite3_close_v2(db_);
    }
    bool held() const { return held_; }
    void release() {
        // The flag makes a second call harmless, which matters because the busy handler may have
        // released the lock before the destructor runs.
        if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = false;
    }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// The entries need both kinds of work, a device cleared and an old row deleted, so that
// half-finished upkeep would show. The close succeeds in spite of the lock, but the upkeep must be
// done whole or not at all.
TEST_F(EditorTest, ACloseUnderALockLeavesTheWholeUpkeepForTheNextClose) {
    main();
    interval(0, {{"active", true}, {"pagersend", true}});
    const qint64 covered = once({{"pagersend", true}, {"faxsend", true}, {"faxnumber", "5551234"}});
    const qint64 old = once({{"pagersend", false}, {"callsend", true}, {"callnumber", "5559876"},
                             {"schdate", monday.addDays(-20)}});
    const auto entries = [&] {
        // Writes each entry as its ID and three device flags in one string. The inner select sorts
        // by ID so that two snapshots can be compared as text.
        return install
            ->scalar("select group_concat(ID || ':' || pagersend || faxsend || callsend, ' ') "
                     "from (select * from SchOnce order by ID)")
            .toString();
    };
    const QString before = entries();
    // Keeps the wait for the lock short, at 100 milliseconds.
    basCommon::app_db->set_busy_timeout(100);

    // The lock outlasts the wait: the window closes and the entries stay whole.
    {
        auto& f = editor();
        HeldLock lock(install->data_path());
        ASSERT_TRUE(lock.held());
        EXPECT_TRUE(close(f));
        lock.release();
        EXPECT_EQ(entries(), before);
    }

    // The lock ends just as the wait gives up: nothing is done piecemeal after it.
    {
        // Static because SQLite takes a plain function pointer: the handler is a lambda without
        // captures and can reach a static variable but no local one.
        static HeldLock* lock = nullptr;
        auto& f = editor();
        HeldLock held(install->data_path());
        ASSERT_TRUE(held.held());
        lock = &held;
        // The handler frees the lock and then returns 0, which tells SQLite to give up. The
        // waiting statement therefore fails as busy, while any statement after it would succeed.
        // Code that carried on after the first failure would change some entries and be caught by
        // the comparison below.
        sqlite3_busy_handler(
            basCommon::app_db->handle(),
            [](void*, int) {
                if (lock) lock->release();
                return 0;
            },
            nullptr);
        EXPECT_TRUE(close(f));
        // The handler stays installed for the next close, so the pointer must be cleared before
        // the lock it refers to goes out of scope.
        lock = nullptr;
        EXPECT_EQ(entries(), before);
    }

    // The next close does it all.
    EXPECT_TRUE(close(editor()));
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {old}), 0);
    // Pager 0 joined to fax -1 reads "0-1": the pager was cleared and the fax kept its tick.
    EXPECT_EQ(install->scalar("select pagersend || faxsend from SchOnce where ID = ?", {covered})
                  .toString(),
              "0-1");
}

// The fax is ticked without a number, which would normally refuse the switch and the close. With
// gets_fax off that check is passed over, and storing the row must not clear the tick.
TEST_F(EditorTest, ADeviceSwitchedOffDoesNotHoldTheUser) {
    User::gets_fax = false;
    interval(0, {{"pagersend", true}, {"faxsend", true}, {"faxnumber", QVariant()}});
    main();
    auto& f = editor();
    f.tabintervals->setCurrentIndex(2);
    EXPECT_EQ(f.tabintervals->currentIndex(), 2);
    f.tabintervals->setCurrentIndex(0);
    EXPECT_TRUE(close(f));
    EXPECT_NE(stored(0, "faxsend").toInt(), 0); // the stored tick stays
}

TEST_F(EditorTest, AFailingStoreIsToldAtTheSwitchAndAtTheClose) {
    main();
    auto& f = editor();
    // Makes every update of the table fail inside SQLite, so the editor meets a real database
    // error at its store.
    install->exec("create trigger refuse before update on SchInterval begin "
                  "select raise(abort, 'refused'); end");
    f.checksat->setChecked(true);
    const QString not_saved = "The schedule could not be saved.  Nothing was changed; please try again.";
    {
        MessageBoxScript boxes;
        boxes.expect(not_saved);
        f.tabintervals->setCurrentIndex(1);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_EQ(f.tabintervals->currentIndex(), 0);
    // Unlike a refusal by the checks, where edits remain, a failed store shows the row afresh and
    // the tick is lost. That is why it is set again before the close.
    EXPECT_FALSE(f.checksat->isChecked()); // shown as stored
    EXPECT_GT(install->count("select * from zError where errFunction = "
                             "'frmintervals_tabintervals_click '"),
              0);
    f.checksat->setChecked(true);
    {
        MessageBoxScript boxes;
        boxes.expect(not_saved);
        // A failed store is reported but does not hold the window open here, and the Saturday tick
        // is lost.
        EXPECT_TRUE(close(f));
    }
    EXPECT_EQ(stored(0, "sat").toInt(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
