#pragma once
// A row set over the rows a query selected, with the operations the windows use:
// count, at-end/at-start, move first/next/last, read a field by name, edit/add/delete.
#include "platform/error.h"
#include "store/database.h"
#include <QStringView>
#include <QVariant>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>

class Recordset {
  public:
    // The query is "select * from <table> [where ...] [order by ...]" or a table's name alone;
    // values the user typed or chose go in params, bound to the '?' placeholders.
    Recordset(std::shared_ptr<Database> db, const QString& query, const QVariantList& params = {});
    // Opens on the data file at a path (the connection is shared with others on that path).
    Recordset(const QString& path, const QString& query, const QVariantList& params = {});
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Number of rows the query selects, right from the start (adjusted by add and delete).
    int count();
    bool at_end() const;   // past the last row (also when there is no row)
    bool at_start() const; // before the first row (also when there is no row)
    void move_first();
    void move_next();
    void move_last();

    // A field of the current row by name, without regard to case: a value, or an invalid
    // QVariant for Null. Yes/no fields read as bool, dates and times as QDateTime,
    // integers as int or qlonglong, text as QString. Throws 3021 with no current row,
    // 3265 for a field the row set does not have.
    QVariant field(const QString& name) const;
    bool has_field(const QString& name) const;
    // On a row that can be read (not at the end, not deleted).
    bool has_current_row() const;
    bool is_null(const QString& name) const { return !field(name).isValid(); }
    // The current row's SQLite row id (a row set of one table's rows); 3021 with no current row.
    qint64 row_id() const;
    QString text(const QString& name) const; // Null reads as ""
    // The same for names written in the code, read without making a QString of them.
    QVariant field(const char* name) const;
    bool has_field(const char* name) const;
    bool is_null(const char* name) const { return !field(name).isValid(); }
    QString text(const char* name) const;
    // For callers that read the same fields row after row: the columns the row set reads (the
    // same object for as long as their names and kinds stay the same), and a field of the
    // current row by its position in them (3265 for -1, as for an unknown name).
    std::shared_ptr<const store::detail::Columns> columns() const;
    QVariant field_at(int index) const;

    void edit();                                          // begin changing the current row
    void add_new();                                       // begin a new row
    void set(const QString& name, const QVariant& value); // an invalid QVariant stores Null
    void set(const char* name, const QVariant& value);
    void update(); // store the changed or added row
    // Stores the row; when the store fails the change is dropped, so the row set shows the row
    // as stored, and the failure goes on to the caller.
    void update_or_cancel();
    void cancel_update();
    bool editing() const { return mode_ != Mode::None; }
    void remove(); // delete the current row
    void close();

    // The counter of the row added by the last update() of an add_new().
    qint64 last_added_id() const { return last_added_id_; }
    const QString& table() const { return table_; }
    std::shared_ptr<Database> database() const { return db_; }

  private:
    friend class Database;
    enum class Mode { None, Edit, Add };
    // Fresh: the statement is bound but not yet stepped (the first use steps it).
    // Stream: the current row is the statement's. Parked: the current row is copied and the
    // rest is known by row id (or copied, for a query of no single table). End: past the last.
    enum class Source { Fresh, Stream, Parked, End, Closed };

    Recordset& self() const { return const_cast<Recordset&>(*this); }
    void start() const;
    void first_step();
    void advance();
    void park();
    bool fetch(qint64 rowid);
    void stop_statement();
    void check_columns();
    int column_index(QStringView name) const;
    int column_index(const char* name) const;
    void set_at(int index, const QVariant& value);
    QVariant column_value(int index) const;
    void require_open() const;
    void require_current() const;
    void require_table() const;

    std::shared_ptr<Database> db_;
    std::shared_ptr<const store::detail::QueryPlan> plan_;
    std::shared_ptr<const store::detail::Columns> columns_;
    QString table_; // empty when the query does not name a single table
    QVariantList params_;
    store::detail::Statement* stmt_ = nullptr;
    Source source_ = Source::Fresh;
    bool empty_ = false; // the last run of the query selected no row
    int position_ = -1;
    qint64 current_rowid_ = 0;
    bool current_deleted_ = false;
    std::vector<QVariant> row_;               // the current row when parked, as stored
    std::deque<qint64> keys_;                 // rows still ahead when parked
    std::deque<std::vector<QVariant>> ahead_; // the same, for a query of no single table
    std::optional<AppError> deferred_;        // a failure met while parking, for the next move
    std::optional<int> count_;
    Mode mode_ = Mode::None;
    std::map<int, QVariant> pending_; // column -> value as it will be stored
    void columns_changed(std::shared_ptr<const store::detail::Columns> columns);
    // Positions of names written in the code, found once (column_index).
    struct KnownName {
        const char* name = nullptr;
        char text[20] = {};
        int index = 0;
    };
    mutable std::array<KnownName, 16> known_names_{};
    mutable std::size_t next_known_ = 0;
    qint64 last_added_id_ = 0;
};
