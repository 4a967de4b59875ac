/*
 * Serves a fixed moment while one is set, else the system's local time.
 */
#include "platform/clock.h"

namespace {
std::optional<QDateTime> fixed;
}

namespace appclock {

QDateTime now() {
    return fixed ? *fixed : QDateTime::currentDateTime();
}

QDate today() {
    // Follows a fixed moment too.
    return now().date();
}

void set_now(std::optional<QDateTime> moment) {
    fixed = std::move(moment);
}

void set_today(QDate day) {
    set_now(QDateTime(day, QTime(12, 0)));
}

} // namespace appclock
