#pragma once
// The data file's stored forms and the conversions made when a value is stored:
//   yes/no     integer -1 (True) or 0 (False); any non-zero reads True
//   date/time  ISO-8601 text "yyyy-MM-dd HH:mm:ss"; a time of day alone is kept on 1899-12-30
//   integer    64-bit integer
//   text       UTF-8 text
// Null stays Null.
#include "store/database.h"
#include <QDateTime>
#include <QVariant>
#include <optional>

namespace store {

inline const QDate time_only_date{1899, 12, 30};

// "01/01/96", "1/1/1996", "1996-01-01": month/day/year texts and ISO dates.
// Two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999.
std::optional<QDate> parse_date_text(const QString& text);
// "12:00 AM", "1:05 pm", "13:05", "01:00:30 PM".
std::optional<QTime> parse_time_text(const QString& text);
// A date, a time, or a date followed by a time ("12/31/99 11:45 PM", "1999-12-31 23:45:00").
std::optional<QDateTime> parse_datetime_text(const QString& text);

QString stored_datetime(const QDateTime& value);
// "true"/"false", "yes"/"no", "on"/"off" (any case) and numbers (non-zero is True).
std::optional<bool> parse_yes_no(const QString& text);
// A value as text, as a text field stores it and a text box shows it: 7 as "7", 2.5 as "2.5",
// True as "True", a date as "1/31/1996", a time of day as "1:05:00 PM".
QString text_of(const QVariant& value);

// The value as the column of that kind holds it; throws AppError 3421 when it cannot.
QVariant to_stored(const QVariant& value, ColumnKind kind);
// A value read from a column of that kind, as the windows see it.
QVariant from_stored(const QVariant& raw, ColumnKind kind);

} // namespace store
