// The access layer against plain prepared SQLite statements on the same connection, over a
// data file of 10,000 users: a selection by name, and a walk through every row reading five
// fields. Both read the values into Qt types, as any caller of either would.
#include "ratio_reporter.h"
#include "store/database.h"
#include "store/delivered.h"
#include "store/recordset.h"
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The walks compare their row count with this and multiply by it for the item rate, so it must
// match what Data inserts.
constexpr int user_count = 10000;
// The raw cases read these same fields by position (columns 0, 1, 2, 3 and 18), so a change here
// has to be made there as well.
const char* const five_fields[] = {"id", "description", "password", "supervisor", "emailserviceid"};

// names holds each inserted description, so a lookup taken from it has a row to find.
struct Data {
    QTemporaryDir dir;
    std::shared_ptr<Database> db;
    std::vector<QString> names;

    Data() {
        const QString path = dir.path() + "/notavo.mdb";
        store::create_data_file(path, 100);
        db = Database::open(path);
        Transaction tx(*db);
        for (int i = 0; i < user_count; ++i) {
            // The five-digit number makes each name unique ("Person 00042"), so a selection by
            // name matches one of the rows inserted here.
            const QString name = QStringLiteral("Person %1").arg(i, 5, 10, QChar('0'));
            db->exec("INSERT INTO people (id, description, password, supervisor, tuidescription, "
                     "company, phone, emailserviceid, polling) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {QString::number(1000 + i), name, QString::number(1000 + i % 9000),
                      i % 10 == 0, "7376667", "Example Company", "555-0100", 3, true});
            names.push_back(name);
        }
        tx.commit();
    }
};

Data& data() {
    static Data d;
    return d;
}

// A name from all over the table, not the same few pages each time.
const QString& name_for(std::size_t i) {
    auto& names = data().names;
    // 7919 shares no factor with 10,000, so 10,000 calls in a row visit every name once: i = 1
    // gives 7919, i = 2 gives 15838 % 10000 = 5838. Another user_count would need that checked
    // again.
    return names[(i * 7919) % names.size()];
}

// The Recordset is built anew in each pass, so its opening is timed together with the five reads,
// whereas the raw case prepares its statement once.
void BM_SelectByName_Store(benchmark::State& state) {
    auto db = data().db;
    std::size_t i = 0;
    for (auto _ : state) {
        Recordset rs(db, "select * from people where description = ?", {name_for(i++)});
        if (rs.at_end()) state.SkipWithError("no row");
        // DoNotOptimize keeps the compiler from dropping reads whose values nobody uses.
        for (const char* f : five_fields)
            benchmark::DoNotOptimize(rs.field(f));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SelectByName_Raw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "select * from people where description = ?", -1, &st, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const QString& name = name_for(i++);
        // The length is in bytes while size() counts 16-bit units, hence the doubling: "Person
        // 00042" is 12 units, 24 bytes. SQLITE_TRANSIENT makes SQLite take its own copy.
        sqlite3_bind_text16(st, 1, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("no row");
        // fromUtf8 copies the text out, which has to happen before the reset ends the life of the
        // column's pointer.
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
        // Column 18 is read for emailserviceid. select * returns columns in table order, so a
        // column added before it would shift this index without any error.
        benchmark::DoNotOptimize(QVariant(sqlite3_column_int(st, 18)));
        // Only one step was taken, so the statement is still in progress; without the reset the
        // next bind would fail.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

// One pass is a whole walk, including the opening of the Recordset, which is given the table name
// instead of a select.
void BM_WalkAllRows_Store(benchmark::State& state) {
    auto db = data().db;
    for (auto _ : state) {
        Recordset rs(db, "people");
        int rows = 0;
        for (; !rs.at_end(); rs.move_next(), ++rows)
            for (const char* f : five_fields)
                benchmark::DoNotOptimize(rs.field(f));
        // A walk that ended early would look fast, so a wrong count marks the case as failed, and
        // the reporter leaves failed runs out of its ratios.
        if (rows != user_count) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * user_count);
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
        // Puts the statement back before the first row for the next pass.
        sqlite3_reset(st);
        if (rows != user_count) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    // Items are rows here, not passes, so the rate reads as rows per second in both walks.
    state.SetItemsProcessed(state.iterations() * user_count);
}

BENCHMARK(BM_SelectByName_Store);
BENCHMARK(BM_SelectByName_Raw);
BENCHMARK(BM_WalkAllRows_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllRows_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The names must match the benchmark functions exactly, because print_ratios() silently leaves
    // out a pair when it finds no time for either name.
    benchsupport::RatioReporter reporter(
        "store", "plain sqlite",
        {{"SelectByName", "BM_SelectByName_Store", "BM_SelectByName_Raw"},
         {"WalkAllRows", "BM_WalkAllRows_Store", "BM_WalkAllRows_Raw"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
