/*
 * Translates values between the types the program works with and the forms the database keeps,
 * guided by the kind of the column. Writing goes through to_stored, which throws when a value does
 * not fit its column; reading goes through from_stored, which hands such a value back as it is.
 * The text parsers serve both directions, and time_only_date stands for the missing day of a bare
 * time throughout. read_column handles the usual storage types directly and leaves the rest to
 * raw_column and from_stored.
 */
#include "store/convert.h"
#include "platform/error.h"
#include "store/query.h"
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace store {

using detail::number_value;

namespace {

// Being noreturn, it can end a case in to_stored without a break or a return after it.
[[noreturn]] void conversion_error() {
    throw AppError(err::ConversionError, QStringLiteral("Data type conversion error."));
}

// Splits "12/31/99" or "1996-01-01" into its numbers; false when the text is anything else.
bool split_numbers(QStringView text, int* values, int* lengths, int want) {
    // values and lengths must have room for want numbers. Digit counts are returned as well
    // because callers tell a year from a month by them.
    int n = 0;
    int i = 0;
    const int size = int(text.size());
    QChar sep;
    while (i < size) {
        // Refusing a surplus number before it is stored keeps the writes inside the caller's
        // arrays.
        if (n == want) return false;
        int start = i;
        int value = 0;
        while (i < size && text[i].isDigit() && text[i].unicode() < 128) {
            value = value * 10 + (text[i].unicode() - '0');
            // A seventh digit is refused, so a value never passes 999999 and cannot overflow.
            if (i - start > 5) return false;
            ++i;
        }
        if (i == start) return false;
        values[n] = value;
        lengths[n] = i - start;
        ++n;
        if (i == size) break;
        const QChar c = text[i];
        // The first separator binds the second: "12/31-99" is refused.
        if (sep.isNull()) {
            if (c != '/' && c != '-' && c != '.') return false;
            sep = c;
        } else if (c != sep) {
            return false;
        }
        ++i;
        // A separator must be followed by a number, so "12/31/" fails here.
        if (i == size) return false;
    }
    return n == want;
}

// Goes by the digits written, not by the value: "29" gives 2029 and "30" gives 1930, but "0030"
// stays the year 30.
int full_year(int year, int digits) {
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

QString two(int v) {
    return QString::number(v).rightJustified(2, '0');
}

// Bool is left out on purpose of its callers' order of tests: they handle it apart, since true is
// stored as -1 and shown as True.
bool is_integer_type(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool is_float_type(int id) {
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Whole numbers are tried first because a double would lose the last digits of a long one, such as
// 9007199254740993. Only then is "2.5" read, giving 2, or "3.5", giving 4.
std::optional<qlonglong> integer_of_text(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok) return whole;
    const double d = t.toDouble(&ok);
    // 9.2e18 lies just under the largest qlonglong. Beyond that range the cast below would be
    // undefined.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e18) return std::nullopt;
    return qlonglong(std::nearbyint(d)); // halves to even, as the data file always rounded
}

// Days since 1899-12-30, the fraction being the time of day.
QDateTime from_serial(double serial) {
    // The day is cut towards zero and the fraction taken as positive, so the time runs forward on
    // days before the base date too: 1.25 is 1899-12-31 06:00 and -1.25 is 1899-12-29 06:00.
    const double days = std::trunc(serial);
    const double fraction = std::fabs(serial - days);
    const qint64 ms = qint64(std::llround(fraction * 86400000.0));
    return QDateTime(time_only_date.addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

QString date_text(const QDate& d) {
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

QString time_text(const QTime& t) {
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05:00 AM" and 13:05 gives "1:05:00 PM".
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(h)
        .arg(two(t.minute()), two(t.second()), t.hour() < 12 ? "AM" : "PM");
}

// Yes is written as -1, but from_stored takes any number other than zero as yes.
QVariant yes_no(bool value) {
    return QVariant(qlonglong(value ? -1 : 0));
}

} // namespace

std::optional<QDate> parse_date_text(const QString& text) {
    const QString t = text.trimmed();
    int v[3];
    int len[3];
    if (!split_numbers(t, v, len, 3)) return std::nullopt;
    QDate date;
    // Four digits in front mean year, month, day; anything shorter is read as month, day, year.
    if (len[0] == 4) {
        date = QDate(v[0], v[1], v[2]); // 1996-01-01, 1996/1/1
    } else {
        // A year of one digit is treated like one of two, so "1/2/5" falls in 2005. Three digits
        // are refused, as nothing tells which century they mean.
        if (len[0] > 2 || len[1] > 2 || len[2] == 3 || len[2] > 4) return std::nullopt;
        date = QDate(full_year(v[2], len[2]), v[0], v[1]);
    }
    // Numbers of the right shape can still name no day, such as 2/30/99.
    if (!date.isValid()) return std::nullopt;
    return date;
}

std::optional<QTime> parse_time_text(const QString& text) {
    QString t = text.trimmed();
    int meridiem = 0; // 1 AM, 2 PM
    {
        QString upper = t.toUpper();
        // The dots go from a copy only, so that "p.m." is recognised. The loop below then walks
        // back over two letters and their dots in the original: "1:05 p.m." leaves "1:05".
        upper.remove('.');
        if (upper.endsWith("AM") || upper.endsWith("PM")) {
            meridiem = upper.endsWith("AM") ? 1 : 2;
            // Drop the suffix with its dots from the original text.
            int letters = 0;
            int i = int(t.size());
            while (i > 0 && letters < 2) {
                --i;
                if (t[i] != '.') ++letters;
            }
            t = t.left(i).trimmed();
        }
    }
    if (t.isEmpty()) return std::nullopt;
    int h = 0, m = 0, s = 0, ms = 0;
    const auto parts = t.split(':');
    // A number by itself is a time only with a suffix: "5 PM" is 17:00, while "5" is refused.
    if (parts.size() > 3 || (parts.size() == 1 && meridiem == 0)) return std::nullopt;
    // The digits are checked one by one because toInt alone would also take a sign, as in "+5".
    auto number = [](const QString& part, int max_digits, int* out) {
        if (part.isEmpty() || part.size() > max_digits) return false;
        for (QChar c : part)
            if (!c.isDigit() || c.unicode() >= 128) return false;
        *out = part.toInt();
        return true;
    };
    if (!number(parts[0], 2, &h)) return std::nullopt;
    if (parts.size() > 1 && (parts[1].size() != 2 || !number(parts[1], 2, &m))) return std::nullopt;
    if (parts.size() > 2) {
        QString sec = parts[2];
        const int dot = int(sec.indexOf('.'));
        if (dot >= 0) {
            // The fraction is padded or cut to three digits, so ".5" means 500 milliseconds and
            // ".1234" means 123.
            const QString frac = sec.mid(dot + 1).left(3).leftJustified(3, '0');
            if (!number(frac, 3, &ms)) return std::nullopt;
            sec = sec.left(dot);
        }
        if (sec.size() != 2 || !number(sec, 2, &s)) return std::nullopt;
    }
    if (meridiem) {
        // 12 becomes 0 before the 12 hours of PM are added, so 12:10 AM is 0:10 and 12:10 PM stays
        // 12:10. In the other order noon would turn into 24.
        if (h < 1 || h > 12) return std::nullopt;
        if (h == 12) h = 0;
        if (meridiem == 2) h += 12;
    }
    const QTime time(h, m, s, ms);
    // Two-digit parts up to 99 get this far; 24:00 and 12:75 are stopped here.
    if (!time.isValid()) return std::nullopt;
    return time;
}

std::optional<QDateTime> parse_datetime_text(const QString& text) {
    const QString t = text.trimmed();
    // The whole text is tried as a date and as a time before it is split, because a lone "11:45
    // PM" has a blank in it too. A lone date gets midnight.
    if (auto d = parse_date_text(t)) return QDateTime(*d, QTime(0, 0));
    if (auto tm = parse_time_text(t)) return QDateTime(time_only_date, *tm);
    // Only the first blank divides, so "12/31/99 11:45 PM" leaves "11:45 PM" whole for the time
    // parser.
    qsizetype sep = t.indexOf(' ');
    if (sep < 0 && t.size() > 10 && t[10] == 'T') sep = 10; // 1996-01-01T13:05:00
    if (sep < 0) return std::nullopt;
    const auto d = parse_date_text(t.left(sep));
    const auto tm = parse_time_text(t.mid(sep + 1));
    if (!d || !tm) return std::nullopt;
    return QDateTime(*d, *tm);
}

// Up to the year 9999 this gives 19 characters with leading zeros, which sort as text in the order
// of time and which fast_stored_datetime can read by position. Milliseconds are dropped.
QString stored_datetime(const QDateTime& value) {
    const QDate d = value.date();
    const QTime t = value.time();
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second());
}

std::optional<bool> parse_yes_no(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == "true" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "no" || t == "off") return false;
    // Any other text counts only as a number: "-1" and "0.5" are yes, "0" is no, and an empty text
    // is neither.
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok) return d != 0;
    return std::nullopt;
}

QString text_of(const QVariant& value) {
    if (!value.isValid()) return {};
    const int id = value.typeId();
    if (id == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (is_integer_type(id)) return QString::number(value.toLongLong());
    // Fifteen digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3.
    if (is_float_type(id)) return QString::number(value.toDouble(), 'g', 15);
    switch (id) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::QDate:
        return value.toDate().isValid() ? date_text(value.toDate()) : QString();
    case QMetaType::QTime:
        return value.toTime().isValid() ? time_text(value.toTime()) : QString();
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return {};
        // The base date marks a bare time and midnight a bare date. This test comes first, so
        // midnight on the base date shows as "12:00:00 AM".
        if (dt.date() == time_only_date) return time_text(dt.time());
        if (dt.time() == QTime(0, 0)) return date_text(dt.date());
        return date_text(dt.date()) + ' ' + time_text(dt.time());
    }
    default:
        return value.toString();
    }
}

QVariant to_stored(const QVariant& value, ColumnKind kind) {
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) return {};
    const int id = value.typeId();
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::LongText:
        // text_of would make an empty text of an invalid date or time; it is stored as Null
        // instead.
        if ((id == QMetaType::QDate && !value.toDate().isValid()) ||
            (id == QMetaType::QDateTime && !value.toDateTime().isValid()) ||
            (id == QMetaType::QTime && !value.toTime().isValid()))
            return {};
        return QVariant(text_of(value));
    case ColumnKind::YesNo:
        if (id == QMetaType::Bool) return yes_no(value.toBool());
        if (is_integer_type(id)) return yes_no(value.toLongLong() != 0);
        if (is_float_type(id)) return yes_no(value.toDouble() != 0);
        if (id == QMetaType::QString) {
            if (auto b = parse_yes_no(value.toString())) return yes_no(*b);
        }
        conversion_error();
    case ColumnKind::Integer:
    case ColumnKind::Long:
    case ColumnKind::Counter:
        if (id == QMetaType::Bool) return QVariant(qlonglong(value.toBool() ? -1 : 0));
        if (is_integer_type(id)) return QVariant(value.toLongLong());
        if (is_float_type(id)) {
            const double d = value.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) conversion_error();
            // The same limit and rounding as in integer_of_text, so 2.5 is stored as 2 whether it
            // comes as a number or as text.
            return QVariant(qlonglong(std::nearbyint(d)));
        }
        if (id == QMetaType::QString) {
            if (auto n = integer_of_text(value.toString())) return QVariant(*n);
        }
        conversion_error();
    case ColumnKind::DateTime:
        switch (id) {
        case QMetaType::QDateTime:
            if (!value.toDateTime().isValid()) return {};
            return QVariant(stored_datetime(value.toDateTime()));
        case QMetaType::QDate:
            if (!value.toDate().isValid()) return {};
            return QVariant(stored_datetime(QDateTime(value.toDate(), QTime(0, 0))));
        case QMetaType::QTime:
            if (!value.toTime().isValid()) return {};
            return QVariant(stored_datetime(QDateTime(time_only_date, value.toTime())));
        case QMetaType::QString:
            if (auto dt = parse_datetime_text(value.toString()))
                return QVariant(stored_datetime(*dt));
            conversion_error();
        default:
            // A number is taken as days since the base date: 0.5 is stored as "1899-12-30
            // 12:00:00".
            if (is_integer_type(id) || is_float_type(id))
                return QVariant(stored_datetime(from_serial(value.toDouble())));
            conversion_error();
        }
    case ColumnKind::Other:
        break;
    }
    return value;
}

// Unlike to_stored it does not throw. Content that does not fit the column's kind comes back raw,
// so callers must be ready for another type.
QVariant from_stored(const QVariant& raw, ColumnKind kind) {
    if (!raw.isValid() || raw.typeId() == QMetaType::Nullptr) return {};
    const int id = raw.typeId();
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::LongText:
        if (id == QMetaType::QString) return raw;
        return QVariant(text_of(raw));
    case ColumnKind::YesNo:
        if (is_integer_type(id) || id == QMetaType::Bool) return QVariant(raw.toLongLong() != 0);
        if (is_float_type(id)) return QVariant(raw.toDouble() != 0);
        if (id == QMetaType::QString) {
            if (auto b = parse_yes_no(raw.toString())) return QVariant(*b);
        }
        return raw;
    case ColumnKind::Integer:
    case ColumnKind::Long:
    case ColumnKind::Counter:
        if (is_integer_type(id)) return number_value(raw.toLongLong());
        if (is_float_type(id)) {
            const double d = raw.toDouble();
            // 2.0 comes back as the whole number 2, while 2.5 is returned unrounded.
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
                return number_value(qlonglong(d));
            return raw;
        }
        if (id == QMetaType::QString) {
            if (auto n = integer_of_text(raw.toString())) return number_value(*n);
        }
        return raw;
    case ColumnKind::DateTime:
        if (id == QMetaType::QString) {
            if (auto dt = parse_datetime_text(raw.toString())) return QVariant(*dt);
            return raw;
        }
        if (is_integer_type(id) || is_float_type(id)) return QVariant(from_serial(raw.toDouble()));
        return raw;
    case ColumnKind::Other:
        // raw_column gives SQLite integers this type, so they are narrowed here just as in the
        // whole-number columns.
        if (id == QMetaType::LongLong) return number_value(raw.toLongLong());
        return raw;
    }
    return raw;
}

} // namespace store

namespace store::detail {

// 2147483647 comes back as an int and 2147483648 as a qlonglong, so code that looks at the type
// must expect both.
QVariant number_value(qlonglong v) {
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(v);
}

std::optional<QDateTime> fast_stored_datetime(const unsigned char* s, int n) {
    // The length is tested first, which makes every position read below lie within the text. Other
    // shapes, such as a date alone, are left to parse_datetime_text.
    if (n != 19) return std::nullopt;
    auto digits = [&](int at, int count, int* out) {
        int v = 0;
        for (int i = at; i < at + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
        }
        *out = v;
        return true;
    };
    int y, mo, d, h, mi, se;
    if (s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return {};
    if (!digits(0, 4, &y) || !digits(5, 2, &mo) || !digits(8, 2, &d) || !digits(11, 2, &h) ||
        !digits(14, 2, &mi) || !digits(17, 2, &se))
        return std::nullopt;
    const QDate date(y, mo, d);
    const QTime time(h, mi, se);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(date, time);
}

QVariant raw_column(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        // The text is fetched before its length is asked, so the length is that of the UTF-8 form.
        // fromUtf8 copies it, as SQLite's pointer does not outlive the next step of the statement.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, index)));
    }
    default:
        return {};
    }
}

QVariant read_column(sqlite3_stmt* stmt, int index, ColumnKind kind) {
    // Asked before the value is fetched, because fetching can convert the column and leave its
    // type undefined.
    const int type = sqlite3_column_type(stmt, index);
    if (type == SQLITE_NULL) return {};
    switch (kind) {
    case ColumnKind::Text:
    case ColumnKind::LongText:
        if (type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, index)));
        }
        break;
    case ColumnKind::YesNo:
        if (type == SQLITE_INTEGER) return QVariant(sqlite3_column_int64(stmt, index) != 0);
        break;
    case ColumnKind::Integer:
    case ColumnKind::Long:
    case ColumnKind::Counter:
    case ColumnKind::Other:
        if (type == SQLITE_INTEGER) return number_value(sqlite3_column_int64(stmt, index));
        break;
    case ColumnKind::DateTime:
        if (type == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(stmt, index);
            if (auto dt = fast_stored_datetime(text, sqlite3_column_bytes(stmt, index)))
                return QVariant(*dt);
        }
        break;
    }
    // Reached when the storage type is not the usual one for the kind, or when a date text does
    // not have the fixed form.
    return from_stored(raw_column(stmt, index), kind);
}

} // namespace store::detail
