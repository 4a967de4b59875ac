#pragma once
// Internals shared by the database and its row sets: how a query text runs, and the columns
// its statement returns. Not for the windows.
#include "store/database.h"
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace store::detail {

// The columns of a statement, looked up by name without regard to case and without allocating.
class Columns {
  public:
    Columns(std::vector<QString> names, std::vector<ColumnKind> kinds, int rowid);
    int find(QStringView name) const;       // -1 when absent
    int find(QLatin1StringView name) const; // the same for ASCII names
    int size() const { return int(names_.size()); }
    // Result columns, the added row-id column included.
    int result_size() const { return rowid_ < 0 ? size() : size() + 1; }
    const QString& name(int i) const { return names_[std::size_t(i)]; }
    ColumnKind kind(int i) const { return kinds_[std::size_t(i)]; }
    int rowid() const { return rowid_; }
    const std::vector<QString>& names() const { return names_; }

  private:
    template <typename View> int find_in(View name) const;
    std::vector<QString> names_;
    std::vector<ColumnKind> kinds_;
    std::vector<int> slots_; // open addressing: column index + 1, 0 free
    int rowid_;
};

// What a row set's query text becomes.
struct QueryPlan {
    QString table;     // the one table the query reads; empty for any other query (read-only)
    QString run_sql;   // the query, with the row id added as the last column when table is set
    QString count_sql; // counts the rows the query selects
    QString row_sql;   // one row of the table by row id, in run_sql's column layout
    QString quoted_table;
    mutable std::shared_ptr<const Columns> columns; // cached by the database once known
    // Prepared statements of run_sql and row_sql not in use, so a row set of a query the
    // windows run again and again neither parses nor looks its statement up by text.
    mutable std::vector<Statement*> idle_run;
    mutable std::vector<Statement*> idle_row;
};

QueryPlan plan_query(const QString& query);
QString quote_identifier(const QString& name);
ColumnKind kind_of_declared_type(const QString& declared, bool primary_key);

// Whole numbers as int when they fit, as the windows compare and show them.
QVariant number_value(qlonglong v);
// "yyyy-MM-dd HH:mm:ss", the stored form, read without building a parser.
std::optional<QDateTime> fast_stored_datetime(const unsigned char* s, int n);

// Values as SQLite holds them: qlonglong, double, QString, QByteArray, or invalid for Null.
QVariant raw_column(sqlite3_stmt* stmt, int index);
// A column read straight into the form the windows see (the same result as
// from_stored(raw_column(...), kind), without the intermediate value).
QVariant read_column(sqlite3_stmt* stmt, int index, ColumnKind kind);

} // namespace store::detail
