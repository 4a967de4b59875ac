#include "store/recordset.h"
#include "store/convert.h"
#include "store/query.h"
#include "store/statement.h"
#include <cstring>

using store::detail::Statement;

namespace {

constexpr int err_object_invalid = 3420;

AppError no_current_record() {
    return AppError(err::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace

Recordset::Recordset(std::shared_ptr<Database> db, const QString& query, const QVariantList& params)
    : db_(std::move(db)), params_(params) {
    if (!db_)
        throw AppError(err_object_invalid, QStringLiteral("Object invalid or no longer set."));
    plan_ = db_->plan(query);
    table_ = plan_->table;
    stmt_ = db_->take(plan_->idle_run, plan_->run_sql);
    try {
        if (params_.size() > stmt_->parameter_count())
            throw AppError(err::General, QStringLiteral("Too many parameters for the query."));
        for (int i = 0; i < params_.size(); ++i)
            stmt_->bind(i + 1, params_[i]);
        columns_changed(db_->result_columns(*plan_, *stmt_));
    } catch (...) {
        db_->give_back(plan_->idle_run, stmt_);
        throw;
    }
}

// The opened database is held by db_ alone from here, so the row set itself keeps it alive.
Recordset::Recordset(const QString& path, const QString& query, const QVariantList& params)
    : Recordset(Database::open(path), query, params) {}

Recordset::~Recordset() {
    close();
}

// Does nothing in any state but Fresh, so readers may call it freely.
void Recordset::start() const {
    if (source_ == Source::Fresh) self().first_step();
}

void Recordset::first_step() {
    const Statement::Step step = stmt_->step();
    current_deleted_ = false;
    if (step == Statement::Step::Row) {
        source_ = Source::Stream;
        empty_ = false;
        position_ = 0;
        check_columns();
        if (columns_->rowid() >= 0) current_rowid_ = stmt_->int64(columns_->rowid());
        db_->cursor_started(this);
        return;
    }
    stmt_->reset();
    source_ = Source::End;
    empty_ = true;
    position_ = -1;
    if (step == Statement::Step::Failed) throw stmt_->failure("select " + table_);
}

void Recordset::check_columns() {
    // A statement prepared before a column was added picks it up when it next runs.
    if (stmt_->column_count() != columns_->result_size())
        columns_changed(db_->result_columns(*plan_, *stmt_));
}

void Recordset::stop_statement() {
    if (source_ != Source::Stream) return;
    stmt_->reset();
    db_->cursor_stopped(this);
}

void Recordset::advance() {
    current_deleted_ = false;
    if (source_ == Source::Stream) {
        const Statement::Step step = stmt_->step();
        ++position_;
        if (step == Statement::Step::Row) {
            if (columns_->rowid() >= 0) current_rowid_ = stmt_->int64(columns_->rowid());
            return;
        }
        const std::optional<AppError> failure =
            step == Statement::Step::Failed
                ? std::optional<AppError>(stmt_->failure("select " + table_))
                : std::nullopt;
        stop_statement();
        source_ = Source::End;
        if (failure) throw *failure;
        return;
    }
    // Parked: rows deleted since are passed over.
    while (!keys_.empty()) {
        const qint64 key = keys_.front();
        keys_.pop_front();
        if (fetch(key)) {
            ++position_;
            current_rowid_ = key;
            return;
        }
    }
    if (!ahead_.empty()) {
        row_ = std::move(ahead_.front());
        ahead_.pop_front();
        ++position_;
        return;
    }
    row_.clear();
    source_ = Source::End;
    ++position_;
    if (deferred_) {
        const AppError failure = *deferred_;
        deferred_.reset();
        throw failure;
    }
}

void Recordset::park() {
    if (source_ != Source::Stream) {
        db_->cursor_stopped(this);
        return;
    }
    const int n = columns_->result_size();
    const int rowid = columns_->rowid();
    row_.clear();
    if (!current_deleted_) {
        row_.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            row_.push_back(stmt_->raw(i));
    }
    keys_.clear();
    ahead_.clear();
    Statement::Step step;
    while ((step = stmt_->step()) == Statement::Step::Row) {
        if (rowid >= 0) {
            keys_.push_back(stmt_->int64(rowid));
        } else {
            std::vector<QVariant> r;
            r.reserve(std::size_t(n));
            for (int i = 0; i < n; ++i)
                r.push_back(stmt_->raw(i));
            ahead_.push_back(std::move(r));
        }
    }
    if (step == Statement::Step::Failed) deferred_ = stmt_->failure("select " + table_);
    stmt_->reset();
    db_->cursor_stopped(this);
    source_ = Source::Parked;
}

bool Recordset::fetch(qint64 rowid) {
    struct RowLease {
        Database& db;
        const store::detail::QueryPlan& plan;
        Statement* stmt;
        ~RowLease() { db.give_back(plan.idle_row, stmt); }
        Statement* get() const { return stmt; }
    } lease{*db_, *plan_, db_->take(plan_->idle_row, plan_->row_sql)};
    lease.get()->bind_int64(1, rowid);
    const Statement::Step step = lease.get()->step();
    if (step == Statement::Step::Done) return false;
    if (step == Statement::Step::Failed) throw lease.get()->failure("select " + table_);
    const int n = lease.get()->column_count();
    if (n != columns_->result_size()) columns_changed(db_->result_columns(*plan_, *lease.get()));
    row_.resize(std::size_t(n));
    for (int i = 0; i < n; ++i)
        row_[std::size_t(i)] = lease.get()->raw(i);
    return true;
}

void Recordset::require_open() const {
    if (source_ == Source::Closed)
        throw AppError(err_object_invalid, QStringLiteral("Object invalid or no longer set."));
}

// The first step has to come before the test: a Fresh set does not yet know whether it has a row.
void Recordset::require_current() const {
    require_open();
    start();
    if (source_ == Source::End || current_deleted_) throw no_current_record();
}

void Recordset::require_table() const {
    require_open();
    if (table_.isEmpty())
        throw AppError(err::ReadOnly,
                       QStringLiteral("Cannot update. Database or object is read-only."));
}

// The query is counted once; after that update() and remove() adjust the kept number.
int Recordset::count() {
    require_open();
    if (!count_) count_ = db_->scalar(plan_->count_sql, params_).toInt();
    return *count_;
}

// A closed set reports its end, so a loop over it stops instead of throwing.
bool Recordset::at_end() const {
    if (source_ == Source::Closed) return true;
    start();
    return source_ == Source::End;
}

// Tells whether the set is empty, not where it stands: on the first of three rows this is false.
bool Recordset::at_start() const {
    if (source_ == Source::Closed) return true;
    start();
    return empty_;
}

// Runs the query again, dropping whatever was parked. Resetting a SQLite statement keeps its
// bindings, so the same parameters apply.
void Recordset::move_first() {
    require_open();
    cancel_update();
    stop_statement();
    keys_.clear();
    ahead_.clear();
    row_.clear();
    deferred_.reset();
    source_ = Source::Fresh;
    first_step();
}

void Recordset::move_next() {
    require_open();
    start();
    // Stepping from the last row to the end is allowed; one more step from there is an error.
    if (source_ == Source::End) throw no_current_record();
    // An open edit is dropped by the move, not saved.
    cancel_update();
    advance();
}

void Recordset::move_last() {
    require_open();
    start();
    cancel_update();
    // The second round is for a deleted current row with nothing after it: the query is run again
    // and its last row sought.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (source_ == Source::End) {
            if (empty_) throw no_current_record();
            move_first();
            if (source_ == Source::End) throw no_current_record();
        }
        // Parking lists the remaining rows, so the last can be taken from the back.
        if (source_ == Source::Stream) park();
        if (deferred_) {
            const AppError failure = *deferred_;
            deferred_.reset();
            throw failure;
        }
        while (!keys_.empty()) {
            const qint64 key = keys_.back();
            // Counted before the key is removed. From position 2 with three keys left, the last
            // row is at 5; if that one is deleted, the next try counts two keys and gives 4.
            const int ahead = int(keys_.size());
            keys_.pop_back();
            if (fetch(key)) {
                position_ += ahead;
                keys_.clear();
                current_rowid_ = key;
                current_deleted_ = false;
                return;
            }
        }
        if (!ahead_.empty()) {
            position_ += int(ahead_.size());
            row_ = std::move(ahead_.back());
            ahead_.clear();
            current_deleted_ = false;
            return;
        }
        if (!current_deleted_) return; // already on the last row
        // The current row was deleted and nothing follows it: look again from the start.
        move_first();
    }
    throw no_current_record();
}

int Recordset::column_index(QStringView name) const {
    return columns_->find(name);
}

QVariant Recordset::column_value(int index) const {
    const ColumnKind kind = columns_->kind(index);
    if (source_ == Source::Stream) return stmt_->read(index, kind);
    return store::from_stored(row_[std::size_t(index)], kind);
}

int Recordset::column_index(const char* name) const {
    // A walk reads the same few names, written in the code, row after row: each one's position
    // is kept by the name's address and text, and the columns' own lookup is skipped.
    for (const KnownName& known : known_names_) {
        if (known.name == name) {
            if (std::strcmp(known.text, name) == 0) return known.index;
            break;
        }
    }
    bool ascii = true;
    for (const char* p = name; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 128) ascii = false;
    if (!ascii) return columns_->find(QString::fromUtf8(name));
    const int index = columns_->find(QLatin1StringView(name));
    if (index >= 0 && std::strlen(name) < sizeof KnownName::text) {
        // The entry of the same address if there is one, else the oldest.
        KnownName* slot = &known_names_[next_known_];
        for (KnownName& known : known_names_)
            if (known.name == name) slot = &known;
        if (slot == &known_names_[next_known_])
            next_known_ = (next_known_ + 1) % known_names_.size();
        slot->name = name;
        std::strcpy(slot->text, name);
        slot->index = index;
    }
    return index;
}

void Recordset::columns_changed(std::shared_ptr<const store::detail::Columns> columns) {
    columns_ = std::move(columns);
    known_names_ = {};
    next_known_ = 0;
}

QVariant Recordset::field_at(int index) const {
    // Tested before the row, so an unknown name is reported as such even at the end of the set.
    if (index < 0)
        throw AppError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    require_current();
    return column_value(index);
}

// The shared pointer keeps this layout valid for its holder even if the row set later switches to
// a new one.
std::shared_ptr<const store::detail::Columns> Recordset::columns() const {
    start();
    return columns_;
}

// The first step may bring columns added since the statement was prepared, so it comes
// before the name is looked up.
QVariant Recordset::field(const QString& name) const {
    start();
    return field_at(column_index(name));
}

QVariant Recordset::field(const char* name) const {
    start();
    return field_at(column_index(name));
}

bool Recordset::has_field(const QString& name) const {
    // A closed set still answers, from the columns it last knew.
    if (source_ != Source::Closed) start();
    return column_index(name) >= 0;
}

bool Recordset::has_field(const char* name) const {
    if (source_ != Source::Closed) start();
    return column_index(name) >= 0;
}

qint64 Recordset::row_id() const {
    require_current();
    require_table();
    return current_rowid_;
}

bool Recordset::has_current_row() const {
    if (source_ == Source::Closed) return false;
    start();
    return source_ != Source::End && !current_deleted_;
}

QString Recordset::text(const QString& name) const {
    return store::text_of(field(name));
}

QString Recordset::text(const char* name) const {
    return store::text_of(field(name));
}

void Recordset::edit() {
    // A read-only query is reported first, whether or not there is a current row.
    require_table();
    require_current();
    mode_ = Mode::Edit;
    pending_.clear();
}

// Needs no current row, so it works on an empty set as well.
void Recordset::add_new() {
    require_table();
    mode_ = Mode::Add;
    pending_.clear();
}

void Recordset::set(const QString& name, const QVariant& value) {
    set_at(column_index(name), value);
}

void Recordset::set(const char* name, const QVariant& value) {
    set_at(column_index(name), value);
}

void Recordset::set_at(int index, const QVariant& value) {
    if (index < 0)
        throw AppError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    if (mode_ == Mode::None)
        throw AppError(err::UpdateWithoutEdit,
                       QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const ColumnKind kind = columns_->kind(index);
    if (kind == ColumnKind::Counter)
        throw AppError(err::FieldNotUpdatable, QStringLiteral("Field cannot be updated."));
    // Converted at once to the stored form, under the column's index, so setting a column twice
    // keeps the last value.
    pending_[index] = store::to_stored(value, kind);
}

void Recordset::update() {
    if (mode_ == Mode::None)
        throw AppError(err::UpdateWithoutEdit,
                       QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    require_table();
    const QString& table = plan_->quoted_table;
    if (mode_ == Mode::Edit) {
        if (pending_.empty()) {
            mode_ = Mode::None;
            return;
        }
        QString sql = "UPDATE " + table + " SET ";
        bool first = true;
        for (const auto& entry : pending_) {
            if (!first) sql += ", ";
            sql += store::detail::quote_identifier(columns_->name(entry.first)) + " = ?";
            first = false;
        }
        sql += " WHERE rowid = ?";
        // Writing while a statement steps over the table could show a row twice or never.
        db_->park_cursors();
        int changes = 0;
        {
            StatementLease lease(*db_, sql);
            int n = 1;
            for (const auto& entry : pending_)
                lease->bind(n++, entry.second);
            lease->bind_int64(n, current_rowid_);
            lease->run("update " + table_);
            changes = int(db_->changes());
        }
        mode_ = Mode::None;
        pending_.clear();
        if (changes == 0 || !fetch(current_rowid_)) {
            current_deleted_ = true;
            row_.clear();
            throw AppError(err::RecordDeleted, QStringLiteral("Record is deleted."));
        }
        db_->wrote();
        return;
    }
    QString sql = "INSERT INTO " + table;
    if (pending_.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        QString names;
        QString marks;
        for (const auto& entry : pending_) {
            if (!names.isEmpty()) {
                names += ", ";
                marks += ", ";
            }
            names += store::detail::quote_identifier(columns_->name(entry.first));
            marks += '?';
        }
        sql += " (" + names + ") VALUES (" + marks + ")";
    }
    db_->park_cursors();
    {
        StatementLease lease(*db_, sql);
        int n = 1;
        for (const auto& entry : pending_)
            lease->bind(n++, entry.second);
        lease->run("insert " + table_);
    }
    last_added_id_ = db_->last_insert_id();
    if (count_) ++*count_;
    mode_ = Mode::None;
    pending_.clear();
    db_->wrote();
}

// For callers that won't retry: a failure closes the edit before it is passed on.
void Recordset::update_or_cancel() {
    try {
        update();
    } catch (...) {
        cancel_update();
        throw;
    }
}

// Raises nothing when no edit is open, so moving and closing can call it unconditionally.
void Recordset::cancel_update() {
    mode_ = Mode::None;
    pending_.clear();
}

void Recordset::remove() {
    require_table();
    require_current();
    cancel_update();
    db_->park_cursors();
    {
        StatementLease lease(*db_, "DELETE FROM " + plan_->quoted_table + " WHERE rowid = ?");
        lease->bind_int64(1, current_rowid_);
        lease->run("delete " + table_);
    }
    current_deleted_ = true;
    row_.clear();
    if (count_ && *count_ > 0) --*count_;
    db_->wrote();
}

// May be called twice, as the destructor does after an explicit close. A live statement is reset
// before it returns to the idle list.
void Recordset::close() {
    if (source_ == Source::Closed) return;
    stop_statement();
    db_->give_back(plan_->idle_run, stmt_);
    stmt_ = nullptr;
    source_ = Source::Closed;
    cancel_update();
    row_.clear();
    keys_.clear();
    ahead_.clear();
}
