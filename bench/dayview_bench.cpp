// Building the day view for every date of a month through load_day_view against the floor:
// the same two queries as plain prepared SQLite statements, the same planner tasks added and
// the same refresh; and the same on a PostgreSQL server (the tests' private one) against plain
// prepared libpq statements, each printing its exchanges with the server per date built. The data: ten active interval schedules of two hours each with two devices
// on every date and weekday, and 200 one-time entries over the 31 days.
#include "platform/dayplanner.h"
#include "pgtext.h"
#include "ratio_reporter.h"
#include "roundtrips.h"
#include "serverdata.h"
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
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString me = QStringLiteral("1000");
// December has 31 days, so the loops over 31 dates stay within one month.
const QDate first_day(2026, 12, 1);

struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
    std::unique_ptr<DayPlanner> planner;

    // In a data file, or given a connection string in an empty database on a server.
    explicit Data(const QString& conninfo = {}) {
        const std::vector<store::NewUser> users{{"Bench User", me, "1234", false}};
        if (conninfo.isEmpty()) {
            path = dir.path() + "/notavo.mdb";
            store::create_data_file(path, 100, users);
        } else {
            path = store::server_path(conninfo);
            store::create_server_database(conninfo, 100, users);
        }
        db = Database::open(path);
        Transaction tx(*db);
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
            const int slot = (i * 37) % 96;
            db->exec("INSERT INTO SchOnce (peopleid, schdate, starttime, endtime, onhold, "
                     "pagersend, emailsend, fwdemailaddress) VALUES (?, ?, ?, ?, 0, -1, -1, ?)",
                     {me, QDateTime(first_day.addDays(i % 31), QTime(0, 0)),
                      QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs(slot * 900)),
                      QDateTime(QDate(1899, 12, 30), QTime(0, 0).addSecs((slot + 1) * 900)),
                      QString("user%1@example.org").arg(i)});
        }
        tx.commit();
        // The server plans by its statistics; fresh tables have none until analysed.
        if (!conninfo.isEmpty()) db->exec("ANALYZE");
        User::data_path = path;
        User::cur_user_id = me;
        planner = std::make_unique<DayPlanner>();
    }
};

Data& data() {
    static Data d;
    return d;
}

using ServerData = benchsupport::OnServer<Data>;

ServerData& server_data() {
    static ServerData d("dayview_bench");
    return d;
}

constexpr int month_days = 31;

// The program's build of every date of the month, on the data load_day_view opens.
void build_month(benchmark::State& state, Data& on) {
    User::data_path = on.path;
    DayPlanner& planner = *on.planner;
    for (auto _ : state) {
        int tasks = 0;
        for (int d = 0; d < month_days; ++d) {
            load_day_view(planner, first_day.addDays(d));
            tasks += planner.Tasks().count();
        }
        benchmark::DoNotOptimize(tasks);
    }
}

void BM_BuildMonth_Program(benchmark::State& state) {
    build_month(state, data());
}

using benchsupport::text_column;

const char* const interval_query =
    "SELECT ID, starttime, endtime, pagersend, faxsend, faxnumber, emailsend, fwdemailaddress, "
    "callsend, callnumber FROM SchInterval WHERE Peopleid = ? AND active <> 0 AND mon <> 0 "
    "ORDER BY schID";
const char* const once_query =
    "SELECT ID, starttime, pagersend, faxsend, faxnumber, emailsend, fwdemailaddress, callsend, "
    "callnumber FROM SchOnce WHERE peopleid = ? AND schdate >= ? AND schdate < ? ORDER BY ID";

// The floor's grid of a date: what each quarter hour shows.
struct Slot {
    bool page = false;
    QString fax, phone, email;
};
using Cells = std::array<Slot, 96>;

void add_interval(Cells& cells, const QString& starts, const QString& ends, bool page, bool fax,
                  const QString& fax_number, bool call, const QString& call_number) {
    const auto start = timegrid::minutes_of(starts);
    const auto end = timegrid::minutes_of(ends);
    const auto range = timegrid::covered_slots(*start, *end);
    for (int q = range->first; q <= range->last; ++q) {
        Slot& s = cells[std::size_t(q)];
        s.page = s.page || page;
        if (fax && s.fax.isEmpty()) s.fax = fax_number;
        if (call && s.phone.isEmpty()) s.phone = call_number;
    }
}

void add_once(Cells& cells, const QString& starts, bool page, bool email, const QString& address) {
    const auto k = timegrid::time_slot(QVariant(starts));
    Slot& s = cells[std::size_t(*k)];
    s.page = s.page || page;
    if (email && s.email.isEmpty()) s.email = address;
}

// The same planner work as the program for every date of the month; read fills a date's grid
// from the engine.
template <class Read>
void floor_month(benchmark::State& state, DayPlanner& planner, Read read) {
    for (auto _ : state) {
        int tasks = 0;
        for (int d = 0; d < month_days; ++d) {
            Cells cells{};
            planner.Tasks().RemoveAll();
            read(first_day.addDays(d), cells);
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
            tasks += planner.Tasks().count();
        }
        benchmark::DoNotOptimize(tasks);
    }
}

QByteArray day_start(QDate date) {
    return date.toString("yyyy-MM-dd 00:00:00").toUtf8();
}

void BM_BuildMonth_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    sqlite3_stmt *intervals = nullptr, *onces = nullptr;
    sqlite3_prepare_v2(db, interval_query, -1, &intervals, nullptr);
    sqlite3_prepare_v2(db, once_query, -1, &onces, nullptr);
    const QByteArray owner = me.toUtf8();
    floor_month(state, *data().planner, [&](QDate date, Cells& cells) {
        sqlite3_bind_text(intervals, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        while (sqlite3_step(intervals) == SQLITE_ROW)
            add_interval(cells, text_column(intervals, 1), text_column(intervals, 2),
                         sqlite3_column_int(intervals, 3), sqlite3_column_int(intervals, 4),
                         text_column(intervals, 5), sqlite3_column_int(intervals, 8),
                         text_column(intervals, 9));
        sqlite3_reset(intervals);
        const QByteArray from = day_start(date), to = day_start(date.addDays(1));
        sqlite3_bind_text(onces, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        sqlite3_bind_text(onces, 2, from.constData(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(onces, 3, to.constData(), int(to.size()), SQLITE_STATIC);
        while (sqlite3_step(onces) == SQLITE_ROW)
            add_once(cells, text_column(onces, 1), sqlite3_column_int(onces, 2),
                     sqlite3_column_int(onces, 5), text_column(onces, 6));
        sqlite3_reset(onces);
    });
    sqlite3_finalize(intervals);
    sqlite3_finalize(onces);
}

void BM_BuildMonth_ServerProgram(benchmark::State& state) {
    benchsupport::RoundTrips trips(state, *server_data().data->db, month_days);
    build_month(state, *server_data().data);
}

// libpq's placeholders are numbered.
QByteArray numbered(const char* sql) {
    QByteArray out;
    int n = 0;
    for (const char* p = sql; *p; ++p)
        if (*p == '?') out += '$' + QByteArray::number(++n);
        else out += *p;
    return out;
}

void BM_BuildMonth_ServerFloor(benchmark::State& state) {
    PGconn* c = server_data().raw;
    PQclear(PQprepare(c, "intervals", numbered(interval_query), 1, nullptr));
    PQclear(PQprepare(c, "onces", numbered(once_query), 3, nullptr));
    const QByteArray owner = me.toUtf8();
    qint64 exchanges = 0;
    benchsupport::RoundTrips trips(state, [&exchanges] { return exchanges; }, month_days);
    using benchsupport::pg_int;
    using benchsupport::pg_text;
    floor_month(state, *server_data().data->planner, [&](QDate date, Cells& cells) {
        const char* by_owner[] = {owner.constData()};
        PGresult* r = PQexecPrepared(c, "intervals", 1, by_owner, nullptr, nullptr, 0);
        ++exchanges;
        for (int row = 0; row < PQntuples(r); ++row)
            add_interval(cells, pg_text(r, row, 1), pg_text(r, row, 2), pg_int(r, row, 3),
                         pg_int(r, row, 4), pg_text(r, row, 5), pg_int(r, row, 8),
                         pg_text(r, row, 9));
        PQclear(r);
        const QByteArray from = day_start(date), to = day_start(date.addDays(1));
        const char* in_date[] = {owner.constData(), from.constData(), to.constData()};
        r = PQexecPrepared(c, "onces", 3, in_date, nullptr, nullptr, 0);
        ++exchanges;
        for (int row = 0; row < PQntuples(r); ++row)
            add_once(cells, pg_text(r, row, 1), pg_int(r, row, 2), pg_int(r, row, 5),
                     pg_text(r, row, 6));
        PQclear(r);
    });
    PQclear(PQexec(c, "DEALLOCATE intervals"));
    PQclear(PQexec(c, "DEALLOCATE onces"));
}

BENCHMARK(BM_BuildMonth_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMonth_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMonth_ServerProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildMonth_ServerFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "load_day_view", "plain sqlite",
        {{"BuildMonth", "BM_BuildMonth_Program", "BM_BuildMonth_Floor"},
         {"BuildMonth on PostgreSQL (against plain libpq)", "BM_BuildMonth_ServerProgram",
          "BM_BuildMonth_ServerFloor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] {
        data();
        server_data();
    });
}
