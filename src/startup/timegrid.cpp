/*
 * Converts between stored dates and times, minutes since midnight, quarter-hour slots, bar values
 * and display text. Mixed input first goes through minutes_of or date_of, which answer nullopt
 * when there is no usable value; the arithmetic below them works on plain integers. Nothing is
 * kept between calls, so they can come in any order. The slot and text functions clamp their
 * argument, while slot_of_bar, bar_of_slot and bar_value_of_time do not.
 */
#include "startup/timegrid.h"
#include "store/convert.h"
#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace timegrid {

std::optional<int> minutes_of(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    QTime t;
    switch (value.typeId()) {
    case QMetaType::QTime:
        t = value.toTime();
        break;
    case QMetaType::QDateTime:
        t = value.toDateTime().time();
        break;
    case QMetaType::QString: {
        const QString text = value.toString();
        // Pure times are tried first; a text that fails here may still carry a time after a date.
        if (auto tm = store::parse_time_text(text)) {
            t = *tm;
        } else if (auto dt = store::parse_datetime_text(text)) {
            // A date alone is no time of day.
            if (store::parse_date_text(text)) return std::nullopt;
            t = dt->time();
        } else {
            return std::nullopt;
        }
        break;
    }
    default:
        return std::nullopt;
    }
    // An invalid QTime reports -1 for hour and minute, which would add up to -61 minutes, so it
    // has to stop here.
    if (!t.isValid()) return std::nullopt;
    return t.hour() * 60 + t.minute();
}

int slot_of_minutes(int minutes) {
    return std::clamp(minutes, 0, MinutesPerDay - 1) / MinutesPerSlot;
}

int time_slot(QTime time) {
    return slot_of_minutes(time.hour() * 60 + time.minute());
}

std::optional<int> time_slot(const QVariant& value) {
    const auto m = minutes_of(value);
    if (!m) return std::nullopt;
    return slot_of_minutes(*m);
}

std::optional<SlotRange> covered_slots(int start_minutes, int end_minutes) {
    // The 5 minutes let a window that ends exactly on a slot's start include that slot: 540 to 555
    // gives the limit 560, the steps 540 and 555, and slots 36 to 37. The cap at 1440 ends the
    // walk at midnight.
    const int limit = std::min(end_minutes + 5, MinutesPerDay);
    std::optional<SlotRange> range;
    for (int t = start_minutes; t < limit; t += MinutesPerSlot) {
        const int slot = slot_of_minutes(t);
        if (!range) range = SlotRange{slot, slot};
        range->last = slot;
    }
    return range;
}

QString time_text(int minutes) {
    minutes = std::clamp(minutes, 0, MinutesPerDay - 1);
    const int hour = minutes / 60;
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QString::asprintf("%02d:%02d %s", twelve, minutes % 60, hour < 12 ? "AM" : "PM");
}

QString slot_time_text(int slot) {
    return time_text(std::clamp(slot, 0, SlotCount - 1) * MinutesPerSlot);
}

QString time_text_of(const QVariant& value) {
    const auto m = minutes_of(value);
    return m ? time_text(*m) : QString();
}

int slot_of_bar(int value) {
    return BarMax - value;
}

int bar_of_slot(int slot) {
    return BarMax - slot;
}

QString bar_time_text(int value) {
    return slot_time_text(slot_of_bar(std::clamp(value, BarMin, BarMax)));
}

int bar_value_of_time(int minutes) {
    const int hour = minutes / 60, minute = minutes % 60;
    // 785 minutes is 13:05, so 52.33 rounds to 52 and the value is 47. At 23:53 the sum 95.53
    // rounds to 96, which gives 3.
    return BarMax - int(std::lround(4 * hour + minute / 15.0));
}

std::optional<int> bar_value_of_time(const QVariant& value) {
    const auto m = minutes_of(value);
    if (!m) return std::nullopt;
    return bar_value_of_time(*m);
}

std::optional<QDate> date_of(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    QDate d;
    switch (value.typeId()) {
    case QMetaType::QDate:
        d = value.toDate();
        break;
    case QMetaType::QDateTime:
        d = value.toDateTime().date();
        break;
    case QMetaType::QString: {
        const auto dt = store::parse_datetime_text(value.toString());
        // A time alone is kept on the zero date: that is no calendar day.
        if (!dt || store::parse_time_text(value.toString())) return std::nullopt;
        d = dt->date();
        break;
    }
    default:
        return std::nullopt;
    }
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::optional<qint64> day_number(const QVariant& value) {
    const auto d = date_of(value);
    if (!d) return std::nullopt;
    // Julian days go up by one per calendar day, so subtracting two results gives the days between
    // them.
    return d->toJulianDay();
}

} // namespace timegrid
