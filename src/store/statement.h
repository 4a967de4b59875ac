#pragma once
// One prepared statement of either engine, as the database and its row sets use it. Not for
// the windows: they go through Database, Recordset and DataSource.
#include "platform/error.h"
#include "store/database.h"
#include <QString>
#include <QVariant>

namespace store::detail {

class Statement {
  public:
    enum class Step { Row, Done, Failed };
    virtual ~Statement() = default;

    virtual int parameter_count() const = 0;
    // Binds a value in the data file's stored form (index from 1); throws AppError.
    virtual void bind(int index, const QVariant& value) = 0;
    virtual void bind_int64(int index, qint64 value) = 0;
    // The next row of the result; the first step runs the statement.
    virtual Step step() = 0;
    // The failure of the last step, its text naming `what` (the operation), never a value.
    virtual AppError failure(const QString& what) const = 0;
    // Back to before the first step; the bindings stay.
    virtual void reset() = 0;
    virtual void clear_bindings() = 0;
    // The statement changes nothing (a query).
    virtual bool read_only() const = 0;

    virtual int column_count() const = 0;
    virtual QString column_name(int index) const = 0;
    // The kind the column's declared type gives, Other when it has none.
    virtual ColumnKind declared_kind(int index) const = 0;
    // The current row's columns.
    virtual bool is_null(int index) const = 0;
    virtual qint64 int64(int index) const = 0;
    // As the engine holds it: qlonglong, double, QString, QByteArray, or invalid for Null.
    virtual QVariant raw(int index) const = 0;
    // Straight into the form the windows see (the same as from_stored(raw(index), kind)).
    virtual QVariant read(int index, ColumnKind kind) const = 0;
    // As text (Null reads as ""); an engine may read it without the QVariant between.
    virtual QString text(int index) const { return raw(index).toString(); }

    // Runs the steps to the end; throws the failure.
    void run(const QString& what) {
        Step s;
        while ((s = step()) == Step::Row) {
        }
        if (s == Step::Failed) throw failure(what);
    }
};

} // namespace store::detail
