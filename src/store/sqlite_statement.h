#pragma once
// A statement of the SQLite data file.
#include "store/statement.h"

struct sqlite3_stmt;

namespace store::detail {

class SqliteStatement final : public Statement {
  public:
    SqliteStatement(const Database& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    sqlite3_stmt* handle() const { return stmt_; }

    int parameter_count() const override;
    void bind(int index, const QVariant& value) override;
    void bind_int64(int index, qint64 value) override;
    Step step() override;
    AppError failure(const QString& what) const override;
    void reset() override;
    void clear_bindings() override;
    bool read_only() const override;
    int column_count() const override;
    QString column_name(int index) const override;
    ColumnKind declared_kind(int index) const override;
    bool is_null(int index) const override;
    qint64 int64(int index) const override;
    QVariant raw(int index) const override;
    QVariant read(int index, ColumnKind kind) const override;
    QString text(int index) const override;

  private:
    const Database& db_;
    sqlite3_stmt* stmt_;
    int rc_ = 0;
};

} // namespace store::detail
