#pragma once
// Exchanges with a database server per action, as a counter of a benchmark case: the store's
// count for the program's side, or a floor's own count of its plain libpq calls.
#include "store/database.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <utility>

namespace benchsupport {

class RoundTrips {
  public:
    // actions: how many actions one iteration makes (a month of day views makes 31).
    RoundTrips(benchmark::State& state, const Database& db, int actions = 1)
        : RoundTrips(state, [&db] { return db.round_trips(); }, actions) {}
    RoundTrips(benchmark::State& state, std::function<qint64()> count, int actions = 1)
        : state_(state), count_(std::move(count)), actions_(actions), before_(count_()) {}
    ~RoundTrips() {
        if (state_.iterations() > 0)
            state_.counters["round_trips"] =
                double(count_() - before_) / double(state_.iterations() * actions_);
    }
    RoundTrips(const RoundTrips&) = delete;
    RoundTrips& operator=(const RoundTrips&) = delete;

  private:
    benchmark::State& state_;
    std::function<qint64()> count_;
    int actions_;
    qint64 before_;
};

} // namespace benchsupport
