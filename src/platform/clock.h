#pragma once
// The program's one clock: every "today" and "now" of the windows comes from here, so that
// tests can set the day and the time.
#include <QDate>
#include <QDateTime>
#include <optional>

// Not "clock": that name is the C library's clock() at global scope.
namespace appclock {

QDateTime now();
QDate today();

// Tests: fixes the clock at a moment (nullopt gives the real clock back).
void set_now(std::optional<QDateTime> moment);
void set_today(QDate day); // that day at noon

} // namespace appclock
