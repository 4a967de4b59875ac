#pragma once
// Values of a plain libpq result (text format), as the floors of the benchmarks read them.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <libpq-fe.h>

namespace benchsupport {

inline QString pg_text(PGresult* r, int row, int column) {
    return QString::fromUtf8(PQgetvalue(r, row, column), PQgetlength(r, row, column));
}

inline int pg_int(PGresult* r, int row, int column) {
    return QByteArray(PQgetvalue(r, row, column), PQgetlength(r, row, column)).toInt();
}

} // namespace benchsupport
