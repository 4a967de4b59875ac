// The access layer against plain prepared SQLite statements on the same connection, over a
// data file of 10,000 users: a selection by name, and a walk through every row reading five
// fields. Both read the values into Qt types, as any caller of either would.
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

constexpr int user_count = 10000;
const char* const five_fields[] = {"id", "description", "password", "supervisor", "emailserviceid"};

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
    return names[(i * 7919) % names.size()];
}

void BM_SelectByName_Store(benchmark::State& state) {
    auto db = data().db;
    std::size_t i = 0;
    for (auto _ : state) {
        Recordset rs(db, "select * from people where description = ?", {name_for(i++)});
        if (rs.at_end()) state.SkipWithError("no row");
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
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations());
}

void BM_WalkAllRows_Store(benchmark::State& state) {
    auto db = data().db;
    for (auto _ : state) {
        Recordset rs(db, "people");
        int rows = 0;
        for (; !rs.at_end(); rs.move_next(), ++rows)
            for (const char* f : five_fields)
                benchmark::DoNotOptimize(rs.field(f));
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
        sqlite3_reset(st);
        if (rows != user_count) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * user_count);
}

BENCHMARK(BM_SelectByName_Store);
BENCHMARK(BM_SelectByName_Raw);
BENCHMARK(BM_WalkAllRows_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllRows_Raw)->Unit(benchmark::kMillisecond);

// Keeps the median time of each case so that the layer can be set against the floor at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single)
                ns_[run.run_name.function_name] = run.GetAdjustedRealTime() * 1e9 /
                                                  benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    void print_ratios() const {
        std::printf("\n%-16s %14s %14s %8s\n", "median of runs", "store", "plain sqlite", "ratio");
        for (const char* name : {"SelectByName", "WalkAllRows"}) {
            const auto store = ns_.find(std::string("BM_") + name + "_Store");
            const auto raw = ns_.find(std::string("BM_") + name + "_Raw");
            if (store == ns_.end() || raw == ns_.end()) continue;
            std::printf("%-16s %11.0f ns %11.0f ns %8.2f\n", name, store->second, raw->second,
                        store->second / raw->second);
        }
    }

  private:
    std::map<std::string, double> ns_;
};

} // namespace

int main(int argc, char** argv) {
    // The machine's load drifts: by default each case runs several times, the cases taking
    // turns in random order, and the medians are compared. Flags given on the command line win.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]).rfind(flag, 0) == 0) return true;
        return false;
    };
    if (!given("--benchmark_repetitions")) args.push_back(repetitions.data());
    if (!given("--benchmark_enable_random_interleaving")) args.push_back(interleave.data());
    if (!given("--benchmark_report_aggregates_only")) args.push_back(aggregates.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    data(); // made before any timing starts
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
