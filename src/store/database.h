#pragma once
// The open data file: one connection per path, shared by every row set on it. The path names
// a SQLite file, or (server_path) a PostgreSQL database; the windows see no difference.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
class AppError;
class Recordset;
namespace store::detail {
struct QueryPlan;
class Columns;
class Statement;
class PgConnection;
} // namespace store::detail

namespace store {
// The data path of a database on a PostgreSQL server: "postgresql:" and a libpq connection
// string ("host=... port=... dbname=... user=... sslmode=...").
QString server_path(const QString& conninfo);
bool is_server_path(const QString& path);
// The connection string of such a path.
QString server_conninfo(const QString& path);
// A connection string or server path as it may be shown or logged: without any password.
QString redacted(const QString& path_or_conninfo);
// The database a server path names, and the server ("host:port", or the socket folder).
QString server_database(const QString& path);
QString server_host(const QString& path);
// Whether a connection string parses, and whether it carries a password.
bool conninfo_valid(const QString& conninfo);
bool conninfo_has_password(const QString& conninfo);
} // namespace store

// How a column holds its values (from the declared type in the schema).
enum class ColumnKind { Text, LongText, YesNo, Integer, Long, Counter, DateTime, Other };

class Database : public std::enable_shared_from_this<Database> {
  public:
    // Opens an existing data file; never creates one. Throws AppError 3024 when the file
    // is missing, 3044 when the path cannot name a file, 3343 when it is not a data file.
    // A server path connects to the server: 3051 when it cannot be reached or refuses the
    // login (the text names the server and the database), 3343 for a database without the
    // program's tables.
    static std::shared_ptr<Database> open(const QString& path);
    // A server database without tables yet, for the data-file maker alone.
    static std::shared_ptr<Database> open_empty_server(const QString& conninfo);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // How long a statement waits for a lock another program holds before it fails (5 s).
    int busy_timeout() const { return busy_timeout_ms_; }
    void set_busy_timeout(int ms) { busy_timeout_ms_ = ms; }
    // True when SQLite could open the file for reading only (this account may not write it),
    // or the server's role may not write the tables.
    bool read_only() const;
    // The SQLite connection (null on a server), for benchmarks and tests that compare with it.
    sqlite3* handle() const { return db_; }
    bool on_server() const { return pg_ != nullptr; }
    // The name failures and messages give the data: the file's path, or the server database's
    // connection string without a password.
    QString display_name() const;
    // The row id (or counter) of the row the last insert added; rows the last write changed.
    qint64 last_insert_id() const;
    qint64 changes() const;
    // Exchanges with the server so far (0 for a file), for the benchmarks.
    qint64 round_trips() const;

    // Runs a statement that returns no rows, with bound parameters.
    void exec(const QString& sql, const QVariantList& params = {});
    // Runs statements without parameters, several at once (the data-file maker's schema).
    void exec_script(const QByteArray& sql);
    // Runs a query and returns the first column of its first row (Null when there is none).
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Writes that belong together: BEGIN IMMEDIATE ... COMMIT (see Transaction). On a server
    // the transaction first takes the installation's writer lock, so that it excludes every
    // other writer as on SQLite.
    void begin();
    void commit();
    void rollback();
    bool in_transaction() const;
    // Runs after a write that ended outside any transaction (a statement on its own, or the
    // commit or rollback of the outermost transaction), with the connection that wrote; the
    // error logger writes the rows it kept then. It must not write on the connection itself:
    // the writer may still read what its write left (the rows it changed, the id it added).
    static inline std::function<void(Database&)> after_write;

    // The kind of a column of a table, Other for a column the schema does not describe.
    ColumnKind column_kind(const QString& table, const QString& column);
    // The same, or none when the table has no such column.
    std::optional<ColumnKind> find_column(const QString& table, const QString& column);
    // Every column of a table, in table order (empty for a table the file lacks).
    const std::vector<QString>& columns(const QString& table);

    // Prepared statements are kept for reuse; the row sets borrow them.
    store::detail::Statement* acquire(const QString& sql);
    void release(store::detail::Statement* stmt);

    // Throws the AppError that a SQLite result code stands for.
    [[noreturn]] void fail(int rc, const QString& what) const;
    // The same failure as a value; the text names the file or the operation, never a value.
    AppError error(int rc, const QString& what) const;

  private:
    friend class Recordset;
    // Runs after_write when the write ended outside any transaction.
    void wrote();
    friend class store::detail::PgConnection;
    explicit Database(const QString& path, sqlite3* db);
    Database(const QString& path, std::unique_ptr<store::detail::PgConnection> pg);
    static std::shared_ptr<Database> open_server(const QString& path, bool need_tables);
    std::shared_ptr<const store::detail::QueryPlan> plan(const QString& query);
    store::detail::Statement* prepare(const QString& sql);
    // Statements kept by a query plan (see QueryPlan).
    store::detail::Statement* take(std::vector<store::detail::Statement*>& pool,
                                   const QString& sql);
    void give_back(std::vector<store::detail::Statement*>& pool, store::detail::Statement* stmt);
    std::shared_ptr<const store::detail::Columns>
    result_columns(const store::detail::QueryPlan& plan, const store::detail::Statement& stmt);
    // Row sets that are stepping a statement hold the connection's read snapshot; before any
    // write, and when the event loop next runs, they keep their remaining row ids instead.
    void cursor_started(Recordset* rs);
    void cursor_stopped(Recordset* rs);
    void park_cursors();
    void forget_schema();
    struct TableInfo {
        std::vector<QString> columns;
        QHash<QString, ColumnKind> kinds; // lower-case name -> kind
        QString key; // on a server: the counter, or the row-id column (not among columns)
        bool stale = false;
    };
    const TableInfo& table_info(const QString& table);

    static int wait_while_busy(void* self, int count);

    QString path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<store::detail::PgConnection> pg_;
    bool server_read_only_ = false;
    int busy_timeout_ms_;
    qint64 busy_since_ms_ = 0;
    // Lower-case table name; entries are refreshed in place, so columns() stays valid.
    std::unordered_map<QString, std::unique_ptr<TableInfo>> tables_;
    QMultiHash<QString, store::detail::Statement*> idle_stmts_; // by SQL text
    QHash<store::detail::Statement*, QString> lent_stmts_;
    QHash<QString, std::shared_ptr<store::detail::QueryPlan>> plans_; // by query text
    std::vector<Recordset*> cursors_;
    bool park_posted_ = false;
};

// A statement borrowed from the pool for one use, given back however the caller leaves.
class StatementLease {
  public:
    StatementLease(Database& db, const QString& sql) : db_(db), stmt_(db.acquire(sql)) {}
    ~StatementLease() { db_.release(stmt_); }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    store::detail::Statement* get() const { return stmt_; }
    store::detail::Statement* operator->() const { return stmt_; }

  private:
    Database& db_;
    store::detail::Statement* stmt_;
};

// A scoped write transaction: commits on commit(), rolls back when left otherwise.
// Inside another transaction it is a savepoint of that one.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Database& db_;
    bool done_ = false;
    bool nested_ = false;
};
