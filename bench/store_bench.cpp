// The access layer against plain prepared SQLite statements on the same connection, over a
// data file of 10,000 users: a selection by name, and a walk through every row reading five
// fields. Both read the values into Qt types, as any caller of either would. The same on a
// PostgreSQL server (the tests' private one) against plain prepared libpq statements, each
// case printing its exchanges with the server per action.
#include "pgtext.h"
#include "ratio_reporter.h"
#include "roundtrips.h"
#include "store/database.h"
#include "store/delivered.h"
#include "store/recordset.h"
#include "support/pgserver.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// fill() inserts this many rows; the walks check their row count against it and multiply by it for
// items per second.
constexpr int user_count = 10000;
// The plain cases read columns 0, 1, 2, 3 and 18 instead of these names, so a change here has to
// be made in their column numbers too.
const char* const five_fields[] = {"id", "description", "password", "supervisor", "emailserviceid"};

// Inserts the rows in one transaction, which spares a commit per insert, and leaves names[i]
// holding the description of the row whose id is 1000 + i.
void fill(Database* db, std::vector<QString>& names) {
    Transaction tx(*db);
    for (int i = 0; i < user_count; ++i) {
        // Padding to five digits keeps the names distinct and equally long: i = 42 gives "Person
        // 00042". A selection by name therefore finds exactly one row.
        const QString name = QStringLiteral("Person %1").arg(i, 5, 10, QChar('0'));
        // Ids run from 1000 to 10999. Passwords wrap to stay at four digits: i = 8999 gives 9999
        // and i = 9000 gives 1000 again. Every tenth user is a supervisor.
        db->exec("INSERT INTO people (id, description, password, supervisor, tuidescription, "
                 "company, phone, emailserviceid, polling) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {QString::number(1000 + i), name, QString::number(1000 + i % 9000), i % 10 == 0,
                  "7376667", "Example Company", "555-0100", 3, true});
        names.push_back(name);
    }
    tx.commit();
}

// Members are destroyed in reverse order, so db lets go of its connection before dir removes the
// directory that holds the file.
struct Data {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::vector<QString> names;

    Data() {
        const QString path = dir.path() + "/notavo.mdb";
        store::create_data_file(path, 100);
        db = Database::open(path);
        fill(db.get(), names);
    }
};

// Built on the first call. main() makes that call while preparing, so that creating and filling
// the file falls into no case's time.
Data& data() {
    static Data d;
    return d;
}

// The same rows in a database on a private server, with a plain libpq connection beside it.
struct ServerData {
    // Declared first and so destroyed last: the destructor's PQfinish() and the release of db both
    // come before the server object goes.
    testsupport::PgServer server;
    std::shared_ptr<Database> db;
    std::vector<QString> names;
    PGconn* raw = nullptr;

    // Creates the tables, fills them through the store and then opens the plain connection.
    // Without a server the process ends here, before the SQLite cases as well, since main()
    // prepares both data sets first.
    ServerData() {
        const QString conninfo = server.create_database();
        if (conninfo.isEmpty()) {
            std::fprintf(stderr, "store_bench: no PostgreSQL server: %s\n",
                         server.failure().toLocal8Bit().constData());
            std::exit(1);
        }
        store::create_server_database(conninfo, 100);
        db = Database::open(store::server_path(conninfo));
        fill(db.get(), names);
        // Gives the planner statistics on the rows just inserted. They belong to the database, so
        // the store's connection and the plain one plan with the same figures.
        db->exec("ANALYZE");
        raw = PQconnectdb(conninfo.toUtf8().constData());
    }
    ~ServerData() { PQfinish(raw); }
};

ServerData& server_data() {
    static ServerData d;
    return d;
}

using benchsupport::RoundTrips;

// Wraps the value in a QVariant so that the plain case pays for building one too.
QVariant text_at(PGresult* r, int row, int column) {
    return QVariant(benchsupport::pg_text(r, row, column));
}

QVariant int_at(PGresult* r, int row, int column) {
    return QVariant(benchsupport::pg_int(r, row, column));
}

// A name from all over the table, not the same few pages each time.
const QString& name_in(const std::vector<QString>& names, std::size_t i) {
    // 7919 shares no factor with 10000, so the index visits each name once before repeating: i =
    // 0, 1, 2 gives 0, 7919, 5838. names must not be empty, or the remainder divides by zero.
    return names[(i * 7919) % names.size()];
}

// The store's two cases, on either engine.
void select_by_name(benchmark::State& state, const std::shared_ptr<Database>& db,
                    const std::vector<QString>& names) {
    // Starts at 0 on each call, so the store's case and the plain one ask for the same sequence of
    // names.
    std::size_t i = 0;
    for (auto _ : state) {
        // Made inside the loop: opening, running and closing the recordset are all part of the
        // measured time.
        Recordset rs(db, "select * from people where description = ?", {name_in(names, i++)});
        if (rs.at_end()) state.SkipWithError("no row");
        for (const char* f : five_fields)
            benchmark::DoNotOptimize(rs.field(f));
    }
    state.SetItemsProcessed(state.iterations());
}

void walk_all_rows(benchmark::State& state, const std::shared_ptr<Database>& db) {
    for (auto _ : state) {
        Recordset rs(db, "people");
        int rows = 0;
        for (; !rs.at_end(); rs.move_next(), ++rows)
            for (const char* f : five_fields)
                benchmark::DoNotOptimize(rs.field(f));
        // A short walk would look fast. The error keeps such a run out of the ratio table, because
        // the reporter passes over runs with error_occurred set.
        if (rows != user_count) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * user_count);
}

void BM_SelectByName_Store(benchmark::State& state) {
    select_by_name(state, data().db, data().names);
}

void BM_SelectByName_Raw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    sqlite3_stmt* st = nullptr;
    // Prepared once, outside the loop, so an iteration pays for binding, stepping, reading and
    // resetting, but not for parsing the SQL.
    sqlite3_prepare_v2(h, "select * from people where description = ?", -1, &st, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const QString& name = name_in(data().names, i++);
        // The length is in bytes, two per UTF-16 unit: the 12 characters of "Person 00042" make
        // 24. SQLITE_TRANSIENT has SQLite take its own copy of the text.
        sqlite3_bind_text16(st, 1, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("no row");
        benchmark::DoNotOptimize(
            QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0))));
        benchmark::DoNotOptimize(
            QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                       sqlite3_column_bytes(st, 1))));
        benchmark::DoNotOptimize(
            QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                       sqlite3_column_bytes(st, 2))));
        benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st, 3) != 0));
        benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st, 18)));
        // A statement that has been stepped must be reset before it takes a new binding; without
        // this the next sqlite3_bind_text16() is refused.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

void BM_WalkAllRows_Store(benchmark::State& state) {
    walk_all_rows(state, data().db);
}

void BM_WalkAllRows_Raw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "select * from people", -1, &st, nullptr);
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c : {0, 1, 2})
                benchmark::DoNotOptimize(QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c))));
            benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st, 3) != 0));
            benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st, 18)));
        }
        sqlite3_reset(st);
        if (rows != user_count) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * user_count);
}

void BM_SelectByName_ServerStore(benchmark::State& state) {
    // Reads the exchange count now, after server_data() has done its own work, and writes the
    // counter when it is destroyed, after the loop has ended.
    RoundTrips trips(state, *server_data().db);
    select_by_name(state, server_data().db, server_data().names);
}

// The same rows in the same order as the store's query gives them (table order).
void BM_SelectByName_ServerRaw(benchmark::State& state) {
    PGconn* c = server_data().raw;
    PQclear(PQprepare(c, "by_name", "select * from people where description = $1 order by rowid", 1,
                      nullptr));
    std::size_t i = 0;
    for (auto _ : state) {
        // Kept in a local variable because values holds a bare pointer into it, which must stay
        // valid until PQexecPrepared() returns.
        const QByteArray name = name_in(server_data().names, i++).toUtf8();
        const char* values[] = {name.constData()};
        PGresult* r = PQexecPrepared(c, "by_name", 1, values, nullptr, nullptr, 0);
        if (PQntuples(r) != 1) state.SkipWithError("no row");
        for (int column : {0, 1, 2})
            benchmark::DoNotOptimize(text_at(r, 0, column));
        benchmark::DoNotOptimize(QVariant(int_at(r, 0, 3).toInt() != 0));
        benchmark::DoNotOptimize(int_at(r, 0, 18));
        PQclear(r);
    }
    // The library calls this function several times on the one connection, and preparing a name
    // that still exists fails, so the name is freed at the end of each call.
    PQclear(PQexec(c, "DEALLOCATE by_name"));
    state.SetItemsProcessed(state.iterations());
}

void BM_WalkAllRows_ServerStore(benchmark::State& state) {
    RoundTrips trips(state, *server_data().db);
    walk_all_rows(state, server_data().db);
}

void BM_WalkAllRows_ServerRaw(benchmark::State& state) {
    PGconn* c = server_data().raw;
    PQclear(PQprepare(c, "walk", "select * from people order by rowid", 0, nullptr));
    for (auto _ : state) {
        // The whole result arrives in this one call; the loop below reads from the client's memory
        // without further exchanges.
        PGresult* r = PQexecPrepared(c, "walk", 0, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(r);
        for (int row = 0; row < rows; ++row) {
            for (int column : {0, 1, 2})
                benchmark::DoNotOptimize(text_at(r, row, column));
            benchmark::DoNotOptimize(QVariant(int_at(r, row, 3).toInt() != 0));
            benchmark::DoNotOptimize(int_at(r, row, 18));
        }
        PQclear(r);
        if (rows != user_count) state.SkipWithError("wrong row count");
    }
    PQclear(PQexec(c, "DEALLOCATE walk"));
    state.SetItemsProcessed(state.iterations() * user_count);
}

BENCHMARK(BM_SelectByName_Store);
BENCHMARK(BM_SelectByName_Raw);
// The unit changes only how the console shows the time. The reporter converts back to nanoseconds:
// 2.5 ms becomes 2.5 * 1e9 / 1e3 = 2,500,000 ns.
BENCHMARK(BM_WalkAllRows_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllRows_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectByName_ServerStore);
BENCHMARK(BM_SelectByName_ServerRaw);
BENCHMARK(BM_WalkAllRows_ServerStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllRows_ServerRaw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The case names must match the BENCHMARK functions letter for letter: print_ratios() silently
    // leaves out a pair when either name has no recorded time.
    benchsupport::RatioReporter reporter(
        "store", "plain sqlite",
        {{"SelectByName", "BM_SelectByName_Store", "BM_SelectByName_Raw"},
         {"WalkAllRows", "BM_WalkAllRows_Store", "BM_WalkAllRows_Raw"},
         {"SelectByName on PostgreSQL (against plain libpq)", "BM_SelectByName_ServerStore",
          "BM_SelectByName_ServerRaw"},
         {"WalkAllRows on PostgreSQL (against plain libpq)", "BM_WalkAllRows_ServerStore",
          "BM_WalkAllRows_ServerRaw"}});
    return benchsupport::bench_main(argc, argv, reporter, [] {
        data();
        server_data();
    });
}
