#pragma once
// The benchmarks set a program path against its floor: this reporter keeps the median time
// of each case and prints both with their ratio at the end, and bench_main() runs the cases
// several times in random order (the machine's load drifts) unless the command line says
// otherwise.
#include <QLocale>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Each comparison: its title and the function names of the program's case and the floor's.
    struct Pair {
        std::string title, program, floor;
    };
    RatioReporter(std::string program_heading, std::string floor_heading, std::vector<Pair> pairs)
        : program_heading_(std::move(program_heading)), floor_heading_(std::move(floor_heading)),
          pairs_(std::move(pairs)) {}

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
        std::printf("\n%-16s %14s %14s %8s\n", "median of runs", program_heading_.c_str(),
                    floor_heading_.c_str(), "ratio");
        for (const Pair& p : pairs_) {
            const auto program = ns_.find(p.program);
            const auto floor = ns_.find(p.floor);
            if (program == ns_.end() || floor == ns_.end()) continue;
            std::printf("%-16s %11.0f ns %11.0f ns %8.2f\n", p.title.c_str(), program->second,
                        floor->second, program->second / floor->second);
        }
    }

  private:
    std::string program_heading_, floor_heading_;
    std::vector<Pair> pairs_;
    std::map<std::string, double> ns_;
};

// Runs the registered cases; prepare makes the data before any timing starts.
inline int bench_main(int argc, char** argv, RatioReporter& reporter,
                      const std::function<void()>& prepare) {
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
    // Sorted lists follow the locale; every run sorts by the same one, whatever the machine's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
