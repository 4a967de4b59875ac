#pragma once
// The connection to a PostgreSQL server through libpq, and its statements. The windows' SQL
// (SQLite's dialect) is translated once per distinct text: '?' placeholders, `rowid`, quoted
// names, "select *" of a table with a hidden row id, last_insert_rowid() and changes().
#include "store/database.h"
#include "store/statement.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

struct pg_conn;
struct pg_result;

namespace store::detail {

// A failure as the server reported it.
struct PgFailure {
    QString sqlstate;
    QString message; // the primary message: names objects, never a value
    bool lost = false;
};

// What a statement text becomes on the server.
struct PgText {
    QByteArray sql;
    int parameters = 0;
    bool read_only = false;
    enum class Kind { Plain, Begin, Commit, Rollback, Control, LastId, Changes } kind = Kind::Plain;
    bool returns_key = false; // an INSERT given "RETURNING <key>" for last_insert_id()
    bool hides_rowid = false; // "select *" of a table whose row id is a column of its own
};
class PgConnection;
PgText translate(const QString& sql, PgConnection& pg);

class PgConnection {
  public:
    static std::unique_ptr<PgConnection> connect(const QString& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    void attach(Database* db) { db_ = db; }
    void closing() { closing_ = true; }

    Statement* prepare(const QString& sql);
    void begin();
    void commit();
    void rollback();
    bool in_transaction() const { return tx_open_; }
    Database::TableInfo read_table(const QString& table);
    // The database's knowledge of a table (read once).
    const Database::TableInfo& table(const QString& name) { return db_->table_info(name); }
    // The kind of a result column that comes from a table column.
    ColumnKind column_kind(unsigned table_oid, int column);
    // Runs statements without parameters in one exchange (the schema script).
    void exec_script(const QByteArray& sql);

    qint64 last_insert_id() const { return last_insert_id_; }
    qint64 changes() const { return changes_; }
    qint64 round_trips() const { return round_trips_; }

    // For the statements.
    pg_conn* live(); // the connection, made again after it was lost; throws AppError
    int generation() const { return generation_; }
    bool protect_statements() const { return tx_open_; }
    void counted() { ++round_trips_; }
    void set_last(qint64 changes, std::optional<qint64> inserted);
    void statement_failed(PgFailure& failure); // notes a lost connection
    AppError error(const PgFailure& failure, const QString& what) const;
    AppError lost_error() const;
    void forget_statement(const QByteArray& name);
    QByteArray next_name() { return "n" + QByteArray::number(++names_); }
    void apply_lock_timeout();

    PgFailure failure_of(pg_result* result) const;

  private:
    PgConnection(pg_conn* conn, QString conninfo);
    void setup_session();
    // A simple query of ours; throws the mapped failure.
    void simple(const char* sql, const QString& what);
    pg_result* locking(pg_conn* conn, const QByteArray& sql);

    pg_conn* conn_;
    QString conninfo_;
    Database* db_ = nullptr;
    int generation_ = 0;
    int names_ = 0;
    bool tx_open_ = false;
    bool broken_ = false; // the connection was lost inside the open transaction
    bool closing_ = false;
    QString lost_reason_;
    int applied_lock_timeout_ = -1;
    qint64 last_insert_id_ = 0;
    qint64 changes_ = 0;
    qint64 round_trips_ = 0;
    QHash<unsigned, std::vector<ColumnKind>> kinds_by_table_; // by table oid, by column number
};

} // namespace store::detail
