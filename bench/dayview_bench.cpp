// Building the day view for every date of a month through load_day_view against the floor:
// the same two queries as plain prepared SQLite statements, the same planner tasks added and
// the same refresh. The data: ten active interval schedules of two hours each with two devices
// on every date and weekday, and 200 one-time entries over the 31 days.
#include "platform/dayplanner.h"
#include "ratio_reporter.h"
#include "sqlitetext.h"
#include "schedules/dayview.h"
#include "startup/User.h"
#include "startup/timegrid.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QApplication>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString me = QStringLiteral("1000");
// December has 31 days, so the loops over 31 dates stay within one month.
const QDate first_day(2026, 12, 1);

// The directory is declared first, so it exists before the path is formed and is removed only
// after the planner and this reference to the database are gone.
struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
    std::unique_ptr<DayPlanner> planner;

    Data() {
        path = dir.path() + "/notavo.mdb";
        // Creating the file with a user also creates that user's interval schedules. The update
        // below only changes those rows and inserts none.
        store::create_data_file(path, 100, {{"Bench User", me, "1234", false}});
        db = Database::open(path);
        Transaction tx(*db);
        // Schedule k starts at 2k + 2 hours and its last quarter hour begins at 2k + 3:45: k = 0
        // gives 02:00 and 03:45, k = 9 gives 20:00 and 21:45. The next one starts right after, so
        // no two overlap and each keeps its own fax and phone number.
        for (int k = 0; k < 10; ++k)
            db->exec("UPDATE SchInterval SET active = -1, alldates = -1, sun = -1, mon = -1, "
                     "tue = -1, wed = -1, thu = -1, fri = -1, sat = -1, starttime = ?, "
                     "endtime = ?, faxsend = -1, faxnumber = ?, callsend = -1, callnumber = ? "
                     "WHERE Peopleid = ? AND schID = ?",
                     {QString("1899-12-30 %1:00:00").arg(2 * k + 2, 2, 10, QChar('0')),
                      QString("1899-12-30 %1:45:00").arg(2 * k + 3, 2, 10, QChar('0')),
                      QString("555-%1").arg(k, 4, 10, QChar('0')),
                      QString("556-%1").arg(k, 4, 10, QChar('0')), me, k});
        for (int i = 0; i < 200; ++i) {
            // Picks one of the day's 96 quarter hours: i = 1 gives slot 37, which is 33,300
            // seconds or 09:15, with its end at 09:30. Entries on the same date are 31 apart in i,
            // which moves the slot by 91, so no two of them share a slot. For slot 95 the end
            // wraps round midnight to 00:00.
            const int slot = (i * 37) % 96;
            db->exec("INSERT INTO SchOnce (peopleid, schdate, starttime, endtime, onhold, "
                     "pagersend, emailsend, fwdemailaddress) VALUES (?, ?, ?, ?, 0, -1, -1, ?)",
                     {me, QDateTime(first_day.addDays(i % 31), QTime(0, 0)),
                      QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(slot * 900)),
                      QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs((slot + 1) * 900)),
                      QString("user%1@example.org").arg(i)});
        }
        tx.commit();
        User::data_path = path;
        User::cur_user_id = me;
        // The planner needs a QApplication, so data() may first be called only after main has made
        // one.
        planner = std::make_unique<DayPlanner>();
    }
};

Data& data() {
    static Data d;
    return d;
}

// One pass builds all 31 days in the same planner, each load following the one before. The task
// total is added up so that the result is used.
void BM_BuildMonth_Program(benchmark::State& state) {
    DayPlanner& planner = *data().planner;
    for (auto _ : state) {
        int tasks = 0;
        for (int d = 0; d < 31; ++d) {
            load_day_view(planner, first_day.addDays(d));
            tasks += planner.Tasks().count();
        }
        benchmark::DoNotOptimize(tasks);
    }
}

using benchsupport::text_column;

void BM_BuildMonth_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    DayPlanner& planner = *data().planner;
    sqlite3_stmt *intervals = nullptr, *onces = nullptr;
    // Tests only the mon column whatever the date's weekday is. This works because the data
    // switches on all seven weekdays for the ten schedules, so any weekday's column would select
    // them.
    sqlite3_prepare_v2(db,
                       "SELECT ID, starttime, endtime, pagersend, faxsend, faxnumber, emailsend, "
                       "fwdemailaddress, callsend, callnumber FROM SchInterval WHERE Peopleid = ? "
                       "AND active <> 0 AND mon <> 0 ORDER BY schID",
                       -1, &intervals, nullptr);
    // The date test is half open, from midnight up to but not including the next midnight, so an
    // entry belongs to exactly one day.
    sqlite3_prepare_v2(db,
                       "SELECT ID, starttime, pagersend, faxsend, faxnumber, emailsend, "
                       "fwdemailaddress, callsend, callnumber FROM SchOnce WHERE peopleid = ? AND "
                       "schdate >= ? AND schdate < ? ORDER BY ID",
                       -1, &onces, nullptr);
    const QByteArray owner = me.toUtf8();
    // What one quarter hour shows, merged from all schedules that cover it: a page from any of
    // them is enough, while each text keeps the first value found.
    struct Slot {
        bool page = false;
        QString fax, phone, email;
    };
    for (auto _ : state) {
        int tasks = 0;
        for (int d = 0; d < 31; ++d) {
            const QDate date = first_day.addDays(d);
            // Starts empty for each date, so nothing carries over from the day before. There are
            // 24 * 4 = 96 quarter hours in a day.
            std::array<Slot, 96> cells{};
            // The planner is shared by all dates and by both benchmarks, so the tasks of the
            // previous build have to go first.
            planner.Tasks().RemoveAll();
            sqlite3_bind_text(intervals, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
            while (sqlite3_step(intervals) == SQLITE_ROW) {
                // Both times must parse, since the results are used directly. The data gives each
                // of the ten schedules a start and an end.
                const auto start = timegrid::minutes_of(text_column(intervals, 1));
                const auto end = timegrid::minutes_of(text_column(intervals, 2));
                const auto range = timegrid::covered_slots(*start, *end);
                // The range includes its last slot, hence the <=.
                for (int q = range->first; q <= range->last; ++q) {
                    Slot& s = cells[std::size_t(q)];
                    s.page = s.page || sqlite3_column_int(intervals, 3);
                    // Rows arrive in schID order, so where two schedules cover a slot the lower
                    // schID supplies the number.
                    if (sqlite3_column_int(intervals, 4) && s.fax.isEmpty())
                        s.fax = text_column(intervals, 5);
                    if (sqlite3_column_int(intervals, 8) && s.phone.isEmpty())
                        s.phone = text_column(intervals, 9);
                }
            }
            // Needed before the next date can bind the statement again.
            sqlite3_reset(intervals);
            // Written in the text form of the stored dates, so that comparing text gives date
            // order. For the last day the upper bound is 2027-01-01 00:00:00. Both arrays outlive
            // the reads, so they are bound without a copy.
            const QByteArray from = date.toString("yyyy-MM-dd 00:00:00").toUtf8();
            const QByteArray to = date.addDays(1).toString("yyyy-MM-dd 00:00:00").toUtf8();
            sqlite3_bind_text(onces, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
            sqlite3_bind_text(onces, 2, from.constData(), int(from.size()), SQLITE_STATIC);
            sqlite3_bind_text(onces, 3, to.constData(), int(to.size()), SQLITE_STATIC);
            while (sqlite3_step(onces) == SQLITE_ROW) {
                // A one-time entry fills only the slot of its start time, so its end is not even
                // selected.
                const auto k = timegrid::time_slot(QVariant(text_column(onces, 1)));
                Slot& s = cells[std::size_t(*k)];
                s.page = s.page || sqlite3_column_int(onces, 2);
                if (sqlite3_column_int(onces, 5) && s.email.isEmpty())
                    s.email = text_column(onces, 6);
            }
            sqlite3_reset(onces);
            // Slot q becomes tasks running from its own time to that of q + 1, up to one each for
            // page, fax, phone and email. Neighbouring slots are not merged, so a schedule of two
            // hours adds a task for each quarter hour and kind.
            for (int q = 0; q < 96; ++q) {
                const Slot& s = cells[std::size_t(q)];
                const QString a = DayPlanner::TimeFromIndex(q),
                              b = DayPlanner::TimeFromIndex(q + 1);
                if (s.page) planner.Tasks().Add(a, b, "PAGE ", QColor(255, 0, 0));
                if (!s.fax.isEmpty()) planner.Tasks().Add(a, b, "FAX " + s.fax + " ");
                if (!s.phone.isEmpty()) planner.Tasks().Add(a, b, "PHONE " + s.phone);
                if (!s.email.isEmpty()) planner.Tasks().Add(a, b, "EMAIL " + s.email);
            }
            planner.refresh();
            // The planner lays its rows out when window events are next handled; the
            // program's build yields, so the floor lets that happen once too.
            QCoreApplication::processEvents();
            // Counted before the next date's RemoveAll empties the planner.
            tasks += planner.Tasks().count();
        }
        benchmark::DoNotOptimize(tasks);
    }
    sqlite3_finalize(intervals);
    sqlite3_finalize(onces);
}

BENCHMARK(BM_BuildMonth_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMonth_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "load_day_view", "plain sqlite",
        {{"BuildMonth", "BM_BuildMonth_Program", "BM_BuildMonth_Floor"}});
    // Builds the data and the planner through the callback, by which time the QApplication above
    // exists.
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
