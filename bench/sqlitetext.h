#pragma once
// A text column of a plain SQLite row, as the floors of the benchmarks read it.
#include <QString>
#include <sqlite3.h>

namespace benchsupport {

inline QString text_column(sqlite3_stmt* stmt, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                             sqlite3_column_bytes(stmt, i));
}

} // namespace benchsupport
