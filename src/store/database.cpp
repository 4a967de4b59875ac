/*
 * Opens a SQLite file or a PostgreSQL database, shares one live connection per target, and runs
 * SQL on it through prepared statements kept for reuse. Where the two differ, methods branch on
 * pg_: set, the server connection does the work; null, the SQLite handle db_ does. exec() and
 * scalar() lease a statement, bind it, park open cursors if it writes, run it, and then let
 * wrote() call the after_write hook once no transaction is open. Table layouts and query plans are
 * cached too, and a schema change makes their column data be read again.
 */
#include "store/database.h"
#include "platform/error.h"
#include "platform/ui.h"
#include "store/convert.h"
#include "store/pg_connection.h"
#include "store/query.h"
#include "store/recordset.h"
#include "store/sqlite_statement.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

constexpr int busy_timeout_ms = 5000;
// Enough for every query text the windows use; all values are bound, so texts repeat.
constexpr int max_idle_statements = 128;
constexpr int err_null_key = 3058;

// Connections shared per file while one is alive. The program uses them from the UI thread
// only, so the cache needs no lock. A file replaced at the same path is another file.
struct OpenFile {
    // Weak, so the cache never keeps a connection open. An entry can outlive its connection, which
    // is why lookups test lock().
    std::weak_ptr<Database> db;
    // Device and inode together identify the file itself, whatever its path. Server entries leave
    // both at 0, as open_server() does not compare them.
    dev_t device = 0;
    ino_t inode = 0;
};

std::map<QString, OpenFile>& open_files() {
    static std::map<QString, OpenFile> files;
    return files;
}

// The open_files key each path was last opened by, so that a path opened again needs one
// stat call instead of resolving it anew (windows reopen their file on every row they show).
std::map<QString, QString>& keys_by_path() {
    static std::map<QString, QString> keys;
    return keys;
}

bool same_file(const OpenFile& open, const struct stat& st) {
    return open.device == st.st_dev && open.inode == st.st_ino;
}

// Goes by the leading keyword alone: "  create table t(a)" counts, "INSERT INTO t VALUES('DROP')"
// does not.
bool is_schema_change(const QString& sql) {
    // Runs after every statement: looks at the text in place, copying nothing.
    const QStringView head = QStringView(sql).trimmed();
    return head.startsWith(u"CREATE", Qt::CaseInsensitive) ||
           head.startsWith(u"DROP", Qt::CaseInsensitive) ||
           head.startsWith(u"ALTER", Qt::CaseInsensitive);
}

} // namespace

std::shared_ptr<Database> Database::open(const QString& path) {
    if (store::is_server_path(path)) return open_server(path, true);
    const auto invalid = [&] {
        return AppError(err::InvalidPath, QStringLiteral("'%1' isn't a valid path.").arg(path));
    };
    if (path.trimmed().isEmpty() || path.endsWith('/')) throw invalid();
    auto& files = open_files();
    auto& keys = keys_by_path();
    if (auto known = keys.find(path); known != keys.end()) {
        // Still a plain file, and the one the shared connection has open.
        struct stat st {};
        // Any mismatch here, such as a dead connection or a file swapped by rename, falls through
        // to the full checks below.
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (auto it = files.find(known->second); it != files.end() && same_file(it->second, st))
                if (auto alive = it->second.db.lock()) return alive;
        }
    }
    const QFileInfo info(path);
    // The order picks the message: a directory or a missing parent folder is an invalid path,
    // while a missing file in an existing folder is FileNotFound.
    if (info.isDir() || !info.absoluteDir().exists()) throw invalid();
    if (!info.exists())
        throw AppError(err::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    if (!info.isFile()) throw invalid();

    // Links and ".." are resolved, so two spellings of one file share a connection.
    const QString key = info.canonicalFilePath();
    struct stat st {};
    ::stat(QFile::encodeName(key).constData(), &st);
    keys[path] = key;
    // If the connection is alive but the inode differs, the file was replaced. A new connection is
    // then opened and takes over the entry, while holders of the old one keep it.
    if (auto it = files.find(key); it != files.end()) {
        auto alive = it->second.db.lock();
        if (alive && same_file(it->second, st)) return alive;
    }
    // An empty file would be taken for an empty database and given a header.
    if (info.size() == 0)
        throw AppError(err::Unrecognized,
                       QStringLiteral("Unrecognized database format '%1'.").arg(path));

    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking, so a connection must not be used by two
    // threads at once. SQLITE_OPEN_EXRESCODE makes calls return extended codes, which error()
    // needs to tell a duplicate key from a Null one.
    sqlite3* handle = nullptr;
    // READWRITE without CREATE: a missing file is never made here.
    const int rc = sqlite3_open_v2(
        QFile::encodeName(path).constData(), &handle,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    // SQLite usually allocates a handle even when the open fails, so it has to be closed here as
    // well.
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(handle);
        throw AppError(err::CouldNotOpen, QStringLiteral("Couldn't open '%1'.").arg(path));
    }
    // From here the Database owns the handle, so a throw from the statements below closes it
    // through the destructor.
    std::shared_ptr<Database> db(new Database(path, handle));
    // Installed before the first statement, so that even the journal mode change waits for a lock.
    // The raw pointer stays valid because the destructor closes the handle.
    sqlite3_busy_handler(handle, &Database::wait_while_busy, db.get());
    // Any statement on a file that is not a database fails with NOTADB, mapped to 3343.
    db->scalar("PRAGMA journal_mode=WAL");
    // In WAL mode FULL syncs the log at each commit, so a committed change survives a power loss;
    // NORMAL could lose the latest ones.
    db->exec("PRAGMA synchronous=FULL");
    // Makes SQLite read the schema now, so an unreadable file fails at open rather than at the
    // first query.
    db->scalar("SELECT count(*) FROM sqlite_master");
    // Reached only when the checks above have passed, so a connection that failed them is never
    // shared.
    files[key] = OpenFile{db, st.st_dev, st.st_ino};
    return db;
}

Database::Database(const QString& path, sqlite3* db)
    : path_(path), db_(db), busy_timeout_ms_(busy_timeout_ms) {}

Database::Database(const QString& path, std::unique_ptr<store::detail::PgConnection> pg)
    : path_(path), pg_(std::move(pg)), busy_timeout_ms_(busy_timeout_ms) {}

// Shares connections by the path text itself. With need_tables false, a live shared connection is
// still returned, but a newly made one is not put in the cache.
std::shared_ptr<Database> Database::open_server(const QString& path, bool need_tables) {
    auto& files = open_files();
    if (auto it = files.find(path); it != files.end())
        if (auto alive = it->second.db.lock()) return alive;
    auto connection = store::detail::PgConnection::connect(store::server_conninfo(path));
    std::shared_ptr<Database> db(new Database(path, std::move(connection)));
    db->pg_->attach(db.get());
    // columns() gives an empty list for a table that does not exist, which is what this tests.
    if (need_tables && (db->columns("system").empty() || db->columns("people").empty()))
        throw AppError(
            err::Unrecognized,
            QStringLiteral("Unrecognized database format '%1'.").arg(db->display_name()));
    if (need_tables) {
        // A role that may not write the tables, or a standby server, is as a read-only file.
        db->server_read_only_ =
            db->scalar("SELECT NOT (has_table_privilege('people', 'INSERT, UPDATE, DELETE') AND "
                       "has_table_privilege('zerror', 'INSERT')) OR "
                       "current_setting('transaction_read_only') = 'on'")
                .toLongLong() != 0;
        files[path] = OpenFile{db, 0, 0};
    }
    return db;
}

std::shared_ptr<Database> Database::open_empty_server(const QString& conninfo) {
    return open_server(store::server_path(conninfo), false);
}

// Server paths pass through redacted() first, so a message that may concern a server should use
// this, not path_.
QString Database::display_name() const {
    return pg_ ? store::redacted(path_) : path_;
}

qint64 Database::last_insert_id() const {
    return pg_ ? pg_->last_insert_id() : sqlite3_last_insert_rowid(db_);
}

qint64 Database::round_trips() const {
    return pg_ ? pg_->round_trips() : 0;
}

// For a file this is the row count of the latest INSERT, UPDATE or DELETE; other statements leave
// the earlier count standing.
qint64 Database::changes() const {
    return pg_ ? pg_->changes() : sqlite3_changes(db_);
}

// Waits in short steps for a lock the server holds, with the busy pointer showing so that a
// window waiting out the lock does not look hung.
int Database::wait_while_busy(void* self, int count) {
    auto* db = static_cast<Database*>(self);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // SQLite passes the number of earlier calls for the same wait, so 0 marks a new one and starts
    // its clock.
    if (count == 0) {
        db->busy_since_ms_ = now;
        ui::show_busy_until_idle();
    }
    // With a 5000 ms timeout and 4990 ms gone, 10 are left and the sleep is 10 ms, not 20. At 5000
    // ms the handler returns 0, SQLite gives up with SQLITE_BUSY, and error() reports it as
    // Locked.
    const qint64 left = db->busy_timeout_ms_ - (now - db->busy_since_ms_);
    if (left <= 0) return 0;
    sqlite3_sleep(int(std::min<qint64>(left, 20)));
    return 1;
}

bool Database::read_only() const {
    if (pg_) return server_read_only_;
    // The call returns 1 for read-only, 0 for writable and -1 for an unknown database name, hence
    // the exact comparison.
    return sqlite3_db_readonly(db_, "main") == 1;
}

// Deletes the statements before closing the handle they were prepared on. Lent statements go too,
// so no lease may outlive the Database.
Database::~Database() {
    if (pg_) pg_->closing();
    for (auto* stmt : std::as_const(idle_stmts_))
        delete stmt;
    for (const auto& plan : std::as_const(plans_)) {
        for (auto* stmt : plan->idle_run)
            delete stmt;
        for (auto* stmt : plan->idle_row)
            delete stmt;
    }
    for (auto it = lent_stmts_.cbegin(); it != lent_stmts_.cend(); ++it)
        delete it.key();
    if (db_) sqlite3_close_v2(db_);
}

// For SQLite only, as it reads db_. Build the error before making another call on the connection,
// since that may replace the message text.
AppError Database::error(int rc, const QString& what) const {
    // sqlite3_errmsg names tables, columns and constraints, never bound values.
    const QString detail = QString::fromUtf8(sqlite3_errmsg(db_));
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19,
    // SQLITE_CONSTRAINT. The tests inside that case need the full rc.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return AppError(err::Locked, QStringLiteral("Could not update; currently locked."));
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            return AppError(err::DuplicateKey,
                            QStringLiteral("The changes you requested to the table were not "
                                           "successful because they would create duplicate "
                                           "values in the index, primary key, or relationship. "
                                           "(%1)")
                                .arg(detail));
        if (rc == SQLITE_CONSTRAINT_NOTNULL)
            return AppError(err_null_key,
                            QStringLiteral("Index or primary key cannot contain a Null value. (%1)")
                                .arg(detail));
        // Other constraint failures, such as CHECK and foreign keys, end up here.
        return AppError(err::General, QStringLiteral("%1: %2").arg(what, detail));
    case SQLITE_READONLY:
        return AppError(
            err::CouldNotOpen,
            QStringLiteral("Couldn't write to '%1'; the file is read-only.").arg(display_name()));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return AppError(err::CouldNotOpen, QStringLiteral("Couldn't open '%1'.").arg(path_));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return AppError(err::Unrecognized,
                        QStringLiteral("Unrecognized database format '%1'.").arg(path_));
    default:
        return AppError(err::General, QStringLiteral("%1: %2").arg(what, detail));
    }
}

void Database::fail(int rc, const QString& what) const {
    throw error(rc, what);
}

// Always compiles anew, past the idle cache; the caller owns the result.
store::detail::Statement* Database::prepare(const QString& sql) {
    if (pg_) return pg_->prepare(sql);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql.simplified().left(80));
    }
    // SQLite reports success with no statement when the text is blank or only a comment.
    if (!stmt) throw AppError(err::General, QStringLiteral("Empty query."));
    // SQLite compiles just the first statement and points tail at the rest. "SELECT 1; " passes,
    // but "SELECT 1; SELECT 2" is refused instead of silently dropping its second half.
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw AppError(err::General,
                       QStringLiteral("Characters found after end of SQL statement."));
    }
    return new store::detail::SqliteStatement(*this, stmt);
}

// Takes the statement out of the idle cache while it is lent, so two leases on the same SQL never
// step one statement; the second prepares its own. The text is noted in lent_stmts_ so that
// release() can file it again.
store::detail::Statement* Database::acquire(const QString& sql) {
    store::detail::Statement* stmt = nullptr;
    if (auto it = idle_stmts_.find(sql); it != idle_stmts_.end()) {
        stmt = it.value();
        idle_stmts_.erase(it);
    } else {
        stmt = prepare(sql);
    }
    lent_stmts_.insert(stmt, sql);
    return stmt;
}

// Draws on a caller's pool and makes no entry in lent_stmts_. Such statements go back through
// give_back(), because release() would delete them.
store::detail::Statement* Database::take(std::vector<store::detail::Statement*>& pool,
                                         const QString& sql) {
    if (pool.empty()) return prepare(sql);
    store::detail::Statement* stmt = pool.back();
    pool.pop_back();
    return stmt;
}

void Database::give_back(std::vector<store::detail::Statement*>& pool,
                         store::detail::Statement* stmt) {
    if (!stmt) return;
    stmt->reset();
    stmt->clear_bindings();
    // More row sets of one query than this at once are rare; the rest are not kept.
    if (pool.size() >= 4)
        delete stmt;
    else
        pool.push_back(stmt);
}

void Database::release(store::detail::Statement* stmt) {
    if (!stmt) return;
    auto it = lent_stmts_.find(stmt);
    // Also ends a SELECT that was not read to its end, such as one scalar() left after its first
    // row; until then it would hold its read snapshot.
    stmt->reset();
    stmt->clear_bindings(); // bound secrets do not linger in the cache
    if (it == lent_stmts_.end()) {
        delete stmt;
        return;
    }
    const QString sql = it.value();
    lent_stmts_.erase(it);
    // Keeps the cache at 128 or fewer. begin() is the first entry in the container's own order,
    // which says nothing about how recently it was used.
    if (idle_stmts_.size() >= max_idle_statements) {
        auto victim = idle_stmts_.begin();
        delete victim.value();
        idle_stmts_.erase(victim);
    }
    idle_stmts_.insert(sql, stmt);
}

namespace {

// Parameters are numbered from 1, so params[0] goes to the first placeholder. Too few values are
// accepted, and since release() clears bindings, nothing from an earlier use shows through in the
// rest.
void bind_all(store::detail::Statement* stmt, const QVariantList& params) {
    if (params.size() > stmt->parameter_count())
        throw AppError(err::General, QStringLiteral("Too many parameters for the query."));
    for (int i = 0; i < params.size(); ++i)
        stmt->bind(i + 1, params[i]);
}

} // namespace

void Database::exec(const QString& sql, const QVariantList& params) {
    StatementLease lease(*this, sql);
    bind_all(lease.get(), params);
    const bool writes = !lease->read_only();
    // An open cursor pins a WAL snapshot. If another connection has committed since, a write from
    // that snapshot fails with SQLITE_BUSY without the busy handler being called, so cursors are
    // parked first.
    if (writes) park_cursors();
    lease->run(sql.simplified().left(80));
    // Comes before wrote(), so that an after_write hook does not see the old layout.
    if (is_schema_change(sql)) forget_schema();
    if (writes) wrote();
}

// Takes several statements in one text, which prepare() refuses. It parks cursors and forgets the
// schema whatever the script holds, and does not itself call wrote().
void Database::exec_script(const QByteArray& sql) {
    park_cursors();
    if (pg_) {
        pg_->exec_script(sql);
    } else {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &message);
        const QString detail = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        if (rc != SQLITE_OK) throw AppError(err::General, QStringLiteral("schema: %1").arg(detail));
    }
    forget_schema();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    StatementLease lease(*this, sql);
    bind_all(lease.get(), params);
    const bool writes = !lease->read_only();
    if (writes) park_cursors();
    const auto step = lease->step();
    if (step == store::detail::Statement::Step::Failed)
        throw lease->failure(sql.simplified().left(80));
    QVariant value;
    // Only the first column of the first row is read. With no row, value stays an invalid
    // QVariant.
    if (step == store::detail::Statement::Step::Row) value = lease->raw(0);
    if (writes) wrote();
    return value;
}

// Silent inside a transaction. commit() and rollback() call it after theirs has ended, so ten
// inserts in one transaction give a single call at the end.
void Database::wrote() {
    if (after_write && !in_transaction()) after_write(*this);
}

void Database::begin() {
    park_cursors();
    if (pg_) {
        pg_->begin();
        return;
    }
    // IMMEDIATE takes the write lock at once, so any wait for another writer happens here and not
    // halfway through the changes.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::commit() {
    if (pg_)
        pg_->commit();
    else
        exec(QStringLiteral("COMMIT"));
    wrote();
}

void Database::rollback() {
    // SQLite may already have rolled back by itself after a serious error such as a full disk; a
    // second ROLLBACK would then fail.
    if (!in_transaction()) return;
    park_cursors();
    if (pg_)
        pg_->rollback();
    else
        exec(QStringLiteral("ROLLBACK"));
    wrote();
}

bool Database::in_transaction() const {
    if (pg_) return pg_->in_transaction();
    // Autocommit is off, and the call returns 0, from BEGIN until COMMIT or ROLLBACK.
    return sqlite3_get_autocommit(db_) == 0;
}

const Database::TableInfo& Database::table_info(const QString& table) {
    const QString key = table.toLower();
    auto it = tables_.find(key);
    if (it != tables_.end() && !it->second->stale) return *it->second;
    TableInfo info;
    if (pg_) {
        info = pg_->read_table(table);
    } else {
        StatementLease lease(*this,
                             "PRAGMA table_info(" + store::detail::quote_identifier(table) + ")");
        store::detail::Statement::Step step;
        while ((step = lease->step()) == store::detail::Statement::Step::Row) {
            const QString name = lease->raw(1).toString();
            const QString type = lease->raw(2).toString();
            // Column 5 is the position in the primary key, counted from 1, and 0 for a column
            // outside it.
            const bool pk = lease->int64(5) != 0;
            info.columns.push_back(name);
            info.kinds.insert(name.toLower(), store::detail::kind_of_declared_type(type, pk));
        }
        if (step == store::detail::Statement::Step::Failed)
            throw lease->failure("table_info " + table);
    }
    // Overwrites the entry in place, so references handed out earlier still point at a live
    // object, though its contents change.
    if (it != tables_.end()) {
        *it->second = std::move(info);
        return *it->second;
    }
    static const TableInfo none;
    if (info.columns.empty()) return none; // a table made later is read then
    return *tables_.emplace(key, std::make_unique<TableInfo>(std::move(info))).first->second;
}

std::optional<ColumnKind> Database::find_column(const QString& table, const QString& column) {
    const QString name = column.toLower();
    {
        const TableInfo& info = table_info(table);
        if (auto it = info.kinds.constFind(name); it != info.kinds.constEnd()) return it.value();
    }
    // The column may have been added since the table was first read.
    if (auto it = tables_.find(table.toLower()); it != tables_.end()) it->second->stale = true;
    const TableInfo& info = table_info(table);
    if (auto it = info.kinds.constFind(name); it != info.kinds.constEnd()) return it.value();
    return std::nullopt;
}

ColumnKind Database::column_kind(const QString& table, const QString& column) {
    return find_column(table, column).value_or(ColumnKind::Other);
}

// The reference is into the cache and its contents change when the table is read again, so copy
// the list to keep it across a schema change.
const std::vector<QString>& Database::columns(const QString& table) {
    return table_info(table).columns;
}

// Marks entries instead of erasing them, which keeps references from table_info() valid.
void Database::forget_schema() {
    for (auto& entry : tables_)
        entry.second->stale = true;
    for (auto& plan : plans_)
        plan->columns.reset();
}

std::shared_ptr<const store::detail::QueryPlan> Database::plan(const QString& query) {
    if (auto it = plans_.constFind(query); it != plans_.constEnd()) return it.value();
    auto plan = std::make_shared<store::detail::QueryPlan>(store::detail::plan_query(query));
    plans_.insert(query, plan);
    return plan;
}

// When the plan names a table, the statement's last column is an extra row id. Four result columns
// then give three named ones, with index 3 passed on as the row id; without a table all four are
// named and -1 is passed.
std::shared_ptr<const store::detail::Columns>
Database::result_columns(const store::detail::QueryPlan& plan,
                         const store::detail::Statement& stmt) {
    const int count = stmt.column_count();
    // A different column count, as when "SELECT *" meets an added column, means the cached
    // description no longer fits.
    if (plan.columns && plan.columns->result_size() == count) return plan.columns;
    const bool with_rowid = !plan.table.isEmpty();
    const int names = with_rowid ? count - 1 : count;
    std::vector<QString> list;
    std::vector<ColumnKind> kinds;
    // With a row id and no result columns, names is -1, which would turn into a huge size without
    // the max.
    list.reserve(std::size_t(std::max(names, 0)));
    for (int i = 0; i < names; ++i) {
        const QString name = stmt.column_name(i);
        ColumnKind kind = ColumnKind::Other;
        if (with_rowid) kind = column_kind(plan.table, name);
        // Expressions and aliases match no table column, so the statement's own declared kind is
        // tried next.
        if (kind == ColumnKind::Other) kind = stmt.declared_kind(i);
        list.push_back(name);
        kinds.push_back(kind);
    }
    auto columns = std::make_shared<const store::detail::Columns>(std::move(list), std::move(kinds),
                                                                  with_rowid ? names : -1);
    plan.columns = columns;
    return columns;
}

void Database::cursor_started(Recordset* rs) {
    cursors_.push_back(rs);
    // A server's result is the client's own copy and holds no snapshot; only a write parks it.
    if (park_posted_ || pg_) return;
    auto* app = QCoreApplication::instance();
    // Without an application, or off its thread, no parking is posted; the cursor stays open until
    // it stops or something parks it.
    if (!app || QThread::currentThread() != app->thread()) return;
    park_posted_ = true;
    // Runs when control is next back in the event loop, so cursors opened by one event handler are
    // parked together. The weak pointer covers a Database destroyed before then.
    QTimer::singleShot(0, app, [weak = weak_from_this()] {
        if (auto db = weak.lock()) {
            // Cleared first, so that a cursor started from now on can post again.
            db->park_posted_ = false;
            db->park_cursors();
        }
    });
}

void Database::cursor_stopped(Recordset* rs) {
    auto it = std::find(cursors_.begin(), cursors_.end(), rs);
    if (it != cursors_.end()) cursors_.erase(it);
}

void Database::park_cursors() {
    // Each park() shrinks the list, so the loop looks at it afresh every time rather than
    // iterating over it.
    while (!cursors_.empty())
        cursors_.back()->park(); // park() takes it off the list
}

Transaction::Transaction(Database& db) : db_(db) {
    if (db_.in_transaction()) {
        nested_ = true;
        // Deeper levels reuse the same name; SQL resolves it to the innermost savepoint.
        db_.exec(QStringLiteral("SAVEPOINT notavo_nested"));
    } else {
        db_.begin();
    }
}

Transaction::~Transaction() {
    if (done_) return;
    // A destructor must not throw: an exception leaving it would end the program.
    try {
        if (nested_) {
            // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then
            // removes it.
            db_.exec(QStringLiteral("ROLLBACK TO notavo_nested"));
            db_.exec(QStringLiteral("RELEASE notavo_nested"));
        } else {
            db_.rollback();
        }
    } catch (...) {
    }
}

void Transaction::commit() {
    if (done_) return;
    // Releasing a savepoint only merges its changes into the outer transaction, whose rollback
    // still undoes them.
    if (nested_)
        db_.exec(QStringLiteral("RELEASE notavo_nested"));
    else
        db_.commit();
    // Set last, so that if the commit throws, the destructor still rolls back.
    done_ = true;
}
