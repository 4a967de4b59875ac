// The interval editor's close: the conflict test of one schedule against the user's other
// rows, and the one-time upkeep (reconciliation and purge), each against its floor in plain
// prepared SQLite (the same reads, the same flag updates and deletes in one transaction).
// The data: ten active interval schedules of two hours each and 200 one-time entries, half of
// them covered, some older than 14 days; the file is restored from a copy before each run.
#include "ratio_reporter.h"
#include "schedules/onetimeupkeep.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/schedulechecks.h"
#include "startup/timegrid.h"
#include "store/database.h"
#include "store/datasource.h"
#include "store/delivered.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString me = QStringLiteral("1000");
// A fixed date keeps the ages of the entries, and so the number of rows purged, the same on
// whatever day the benchmark runs.
const QDate today(2026, 12, 28);

// path is the live file that the cases change; copy is its saved state, which restore() reads
// back.
struct Data {
    QTemporaryDir dir;
    QString path, copy;

    Data() {
        path = dir.path() + "/notavo.mdb";
        copy = dir.path() + "/copy.mdb";
        // The loop below updates SchInterval rows instead of inserting them, so it relies on this
        // call having made rows 0 to 9 for the user. An UPDATE that matches no row raises no
        // error.
        store::create_data_file(path, 100, {{"Bench User", me, "1234", false}});
        {
            // The inner block releases this handle before the file is copied.
            auto db = Database::open(path);
            Transaction tx(*db);
            // Schedule k: every day from (2k + 2):00 to (2k + 3):45, pager and fax.
            for (int k = 0; k < 10; ++k)
                db->exec("UPDATE SchInterval SET active = -1, alldates = -1, sun = -1, mon = -1, "
                         "tue = -1, wed = -1, thu = -1, fri = -1, sat = -1, starttime = ?, "
                         "endtime = ?, pagersend = -1, faxsend = -1, faxnumber = '5551234' "
                         "WHERE Peopleid = ? AND schID = ?",
                         {QString("1899-12-30 %1:00:00").arg(2 * k + 2, 2, 10, QChar('0')),
                          QString("1899-12-30 %1:45:00").arg(2 * k + 3, 2, 10, QChar('0')), me, k});
            // Even entries fall inside a schedule, odd ones before 02:00 AM; every tenth is
            // 20 days old.
            for (int i = 0; i < 200; ++i) {
                // A slot is a quarter of an hour counted from midnight. For i = 2 it is 8 + 14 =
                // 22, or 05:30 to 05:45. Even entries get even slots from 8 to 86, while the gaps
                // between schedules (03:45 to 04:00 is slot 15) fall on odd ones, so each even
                // entry lies wholly inside one schedule. Odd entries get slots 0 to 7 and end by
                // 02:00.
                const int slot = i % 2 == 0 ? 8 + (i * 7) % 80 : (i * 3) % 8;
                // Every tenth entry is past the 14-day limit; the others fall between today and 13
                // days ahead, so age alone removes none of them.
                const QDate date = i % 10 == 0 ? today.addDays(-20) : today.addDays(i % 14);
                // Every fourth entry also asks for a call, a flag the schedules' update does not
                // set, so a covered entry can lose its pager flag and still have a reason to stay.
                db->exec("INSERT INTO SchOnce (peopleid, schdate, starttime, endtime, onhold, "
                         "pagersend, callsend, callnumber) VALUES (?, ?, ?, ?, 0, -1, ?, '5559')",
                         {me, QDateTime(date, QTime(0, 0)),
                          QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(slot * 900)),
                          QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs((slot + 1) * 900)),
                          i % 4 == 0 ? -1 : 0});
            }
            tx.commit();
            // In WAL mode committed rows may still sit in the side file, which the copy below does
            // not take along. The checkpoint moves them into the main file, and it must come after
            // the commit because it cannot run inside the write transaction.
            db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        QFile::copy(path, copy);
        // The program holds its data file open from the start-up on.
        basCommon::app_db = Database::open(path);
        User::data_path = path;
        User::cur_user_id = me;
    }
    // Undoes one upkeep run. Only SchOnce is put back, the one table the floor writes to; SELECT *
    // brings the IDs back as well, so every pass meets the same rows.
    void restore() {
        auto db = Database::open(path);
        db->exec("ATTACH DATABASE ? AS saved", {copy});
        Transaction tx(*db);
        db->exec("DELETE FROM SchOnce");
        db->exec("INSERT INTO SchOnce SELECT * FROM saved.SchOnce");
        tx.commit();
        // SQLite refuses to detach a database in the middle of a transaction, so this follows the
        // commit.
        db->exec("DETACH DATABASE saved");
    }
};

Data& data() {
    static Data d;
    return d;
}

// The schedule being closed shares every weekday with the stored ones but starts after the last of
// them has ended (schedule 9 stops at 9:45 PM). No conflict is found, so the floor's search cannot
// stop early and reads all the other rows.
ScheduleValues shown_schedule() {
    ScheduleValues v;
    v.active = true;
    v.weekdays.fill(true);
    v.start = "11:00 PM";
    v.end = "11:45 PM";
    v.pager = true;
    return v;
}

void BM_Conflict_Program(benchmark::State& state) {
    data();
    DataSource rows;
    rows.DatabaseName = data().path;
    const ScheduleValues v = shown_schedule();
    for (auto _ : state) {
        // 9 is the schedule's own number; the floor binds the same value to schID <> ?, which
        // keeps a schedule from being compared with itself.
        const auto conflict = schedule_conflict(rows, v, 9);
        if (conflict) state.SkipWithError("a conflict");
    }
}

// The connection and the statement are made once, before the loop, so only binding, stepping and
// the comparisons are timed.
void BM_Conflict_Floor(benchmark::State& state) {
    auto db = Database::open(data().path);
    sqlite3_stmt* stmt = nullptr;
    // The loop reads these columns by position: 1 is active, 5 and 6 the times, 7 to 13 the
    // weekdays from mon to sun, 14 pagersend. Reordering the list means changing those numbers
    // too.
    sqlite3_prepare_v2(db->handle(),
                       "SELECT schdname, active, alldates, startdate, enddate, starttime, endtime, "
                       "mon, tue, wed, thu, fri, sat, sun, pagersend, faxsend, callsend, emailsend "
                       "FROM SchInterval WHERE Peopleid = ? AND schID <> ? ORDER BY schID",
                       -1, &stmt, nullptr);
    const QByteArray owner = me.toUtf8();
    const ScheduleValues v = shown_schedule();
    // Both results are dereferenced without a test, so shown_schedule() must keep times that
    // minutes_of() can read.
    const int start = *timegrid::minutes_of(v.start), end = *timegrid::minutes_of(v.end);
    // Reads from the row the statement stands on, so it may be called only after a step that
    // returned SQLITE_ROW.
    auto minutes = [&](int col) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        return timegrid::minutes_of(QString::fromUtf8(t));
    };
    for (auto _ : state) {
        bool conflict = false;
        sqlite3_bind_text(stmt, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, 9);
        while (!conflict && sqlite3_step(stmt) == SQLITE_ROW) {
            bool day = false;
            for (int d = 0; d < 7; ++d)
                day = day || (v.weekdays[std::size_t(d)] && sqlite3_column_int(stmt, 7 + d));
            if (!day) continue;
            const auto rs = minutes(5), re = minutes(6);
            // The bounds are inclusive: a row ending exactly when the shown schedule starts still
            // counts as overlapping. A row with an unreadable time is not skipped here. With this
            // data, rows 0 to 8 all end before 11:00 PM and leave at this line.
            if (rs && re && (start > *re || end < *rs)) continue;
            // Only the pager is compared, since it is the one device shown_schedule() turns on.
            if (!(v.pager && sqlite3_column_int(stmt, 14))) continue;
            if (!sqlite3_column_int(stmt, 1)) continue;
            conflict = true;
        }
        // The loop can stop before the last row, and SQLite rejects new bindings on a statement
        // that is still in progress, so the next pass needs this reset.
        sqlite3_reset(stmt);
        if (conflict) state.SkipWithError("a conflict");
    }
    sqlite3_finalize(stmt);
}

void BM_Upkeep_Program(benchmark::State& state) {
    data();
    for (auto _ : state) {
        state.PauseTiming();
        // The upkeep clears flags and deletes rows, so without an untimed restore the second pass
        // would find little left to do.
        data().restore();
        auto db = Database::open(data().path);
        state.ResumeTiming();
        Trap trap("frmintervals_form_load ");
        // The fixed date is handed in, so the purge counts from the day the data was built around.
        keep_one_time_entries(*db, trap, today);
        if (trap.failed()) state.SkipWithError("a step failed");
    }
}

// Each pass opens a new connection, so unlike the conflict floor this one prepares its statements
// inside the timed part, along with the transaction and its commit.
void BM_Upkeep_Floor(benchmark::State& state) {
    data();
    for (auto _ : state) {
        state.PauseTiming();
        data().restore();
        auto db = Database::open(data().path);
        state.ResumeTiming();
        sqlite3* h = db->handle();
        // IMMEDIATE takes the write lock at once, so no other connection can change the rows
        // between the reads and the updates.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *sch = nullptr, *once = nullptr, *upd[4] = {}, *del = nullptr;
        sqlite3_prepare_v2(h,
                           "SELECT starttime, endtime, pagersend, faxsend, callsend, emailsend "
                           "FROM SchInterval WHERE Peopleid = ? AND active <> 0 ORDER BY schID",
                           -1, &sch, nullptr);
        sqlite3_prepare_v2(h,
                           "SELECT ID, schdate, starttime, endtime, pagersend, faxsend, callsend, "
                           "emailsend FROM SchOnce WHERE peopleid = ? ORDER BY schdate, ID",
                           -1, &once, nullptr);
        // This order is shared by upd[], the dev arrays and the column lists of both selects, so
        // one index i means the same device everywhere.
        const char* fields[] = {"pagersend", "faxsend", "callsend", "emailsend"};
        // A column name cannot be a bound parameter, so each flag needs its own statement.
        for (int i = 0; i < 4; ++i)
            sqlite3_prepare_v2(
                h, QString("UPDATE SchOnce SET %1 = 0 WHERE ID = ?").arg(fields[i]).toUtf8(), -1,
                &upd[i], nullptr);
        sqlite3_prepare_v2(h, "DELETE FROM SchOnce WHERE ID = ?", -1, &del, nullptr);
        const QByteArray owner = me.toUtf8();
        auto text = [](sqlite3_stmt* s, int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        };
        struct S {
            int start, end;
            std::array<bool, 4> dev;
        };
        // day is a Julian day number, which turns an entry's age into a subtraction. dev starts as
        // the stored flags and follows each update made below.
        struct O {
            qint64 id;
            qint64 day;
            int start, end;
            std::array<bool, 4> dev;
        };
        std::vector<S> ss;
        sqlite3_bind_text(sch, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        while (sqlite3_step(sch) == SQLITE_ROW)
            ss.push_back({*timegrid::minutes_of(text(sch, 0)),
                          *timegrid::minutes_of(text(sch, 1)),
                          {sqlite3_column_int(sch, 2) != 0, sqlite3_column_int(sch, 3) != 0,
                           sqlite3_column_int(sch, 4) != 0, sqlite3_column_int(sch, 5) != 0}});
        // All entries are read into memory first, so no select is still walking SchOnce when the
        // updates change it.
        std::vector<O> os;
        sqlite3_bind_text(once, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        while (sqlite3_step(once) == SQLITE_ROW)
            os.push_back({sqlite3_column_int64(once, 0),
                          timegrid::date_of(text(once, 1))->toJulianDay(),
                          *timegrid::minutes_of(text(once, 2)),
                          *timegrid::minutes_of(text(once, 3)),
                          {sqlite3_column_int(once, 4) != 0, sqlite3_column_int(once, 5) != 0,
                           sqlite3_column_int(once, 6) != 0, sqlite3_column_int(once, 7) != 0}});
        for (const S& s : ss)
            for (O& o : os) {
                // An entry must lie wholly inside the schedule, and equal ends count: 05:30 to
                // 05:45 is covered by schedule 1, which runs from 04:00 to 05:45.
                if (o.start < s.start || o.end > s.end) continue; // every date and weekday
                for (int i = 0; i < 4; ++i) {
                    if (!s.dev[std::size_t(i)] || !o.dev[std::size_t(i)]) continue;
                    sqlite3_bind_int64(upd[i], 1, o.id);
                    sqlite3_step(upd[i]);
                    sqlite3_reset(upd[i]);
                    // Keeps memory in step with the row, so a later schedule does not clear the
                    // flag again and the delete loop sees what is left.
                    o.dev[std::size_t(i)] = false;
                }
            }
        // The select ordered the entries by date; after this the deletes run in ID order.
        std::sort(os.begin(), os.end(), [](const O& a, const O& b) { return a.id < b.id; });
        for (const O& o : os) {
            const bool none = !o.dev[0] && !o.dev[1] && !o.dev[2] && !o.dev[3];
            // An entry goes when no device is left or when it is more than 14 days old: one of 20
            // days goes whatever its flags, one of exactly 14 stays. Future dates give a negative
            // age and never pass the limit.
            if (none || today.toJulianDay() - o.day > 14) {
                sqlite3_bind_int64(del, 1, o.id);
                sqlite3_step(del);
                sqlite3_reset(del);
            }
        }
        // Finalised before the COMMIT, so no statement is open when the transaction ends or when
        // db is released.
        for (auto* s : {sch, once, upd[0], upd[1], upd[2], upd[3], del})
            sqlite3_finalize(s);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
}

// The units differ only in the printed table; the reporter converts each median to nanoseconds
// before taking the ratio.
BENCHMARK(BM_Conflict_Program)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Conflict_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Upkeep_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Upkeep_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter("program", "plain sqlite",
                                         {{"Conflict", "BM_Conflict_Program", "BM_Conflict_Floor"},
                                          {"Upkeep", "BM_Upkeep_Program", "BM_Upkeep_Floor"}});
    // bench_main() calls the lambda after checking the arguments, so an unknown option returns
    // before any data file is made.
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
