#pragma once
// The day view: the main window's planner tasks and the shared slot tags (User::day_slots,
// with User::day_slot_entries beside them) of one date, built from the user's interval
// schedules and one-time entries.
#include <QDate>
#include <QString>
#include <functional>

class DayPlanner;

// Builds the main window's day view for a date; a date that is not valid stands for today.
// Failures are told to the user here and never reach the caller. Asked for while a build is
// running (it yields to window events), the running build stops at its next yield and a new
// one runs for the latest date.
void load_day_view(QDate date);
// The same on a planner of one's own (the main window's is the one load_day_view uses).
void load_day_view(DayPlanner& planner, QDate date);

namespace dayview {

// True while a build runs (it yields, so handlers can run meanwhile).
bool building();

// The wait before a failing step is run again; tests shorten it.
inline int retry_wait_ms = 2000;
// Retries of failing steps in one build, all steps together.
constexpr int MaxRetries = 10;

// Tests: runs before each data-file step of a build (the open, and each query with the read
// of its rows); throwing from it fails that step.
inline std::function<void()> step_hook;

} // namespace dayview
