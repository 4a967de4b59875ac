#include "store/systemrow.h"
#include "platform/error.h"
#include "store/convert.h"
#include "store/query.h"
#include "store/statement.h"

namespace store {

SystemRow::SystemRow(Database& db) : db_(db) {
    names_ = db.columns(QStringLiteral("system"));
    StatementLease lease(db, QStringLiteral("SELECT rowid, * FROM system ORDER BY rowid LIMIT 1"));
    detail::Statement* stmt = lease.get();
    const auto step = stmt->step();
    if (step == detail::Statement::Step::Row) {
        rowid_ = stmt->int64(0);
        const int n = stmt->column_count() - 1;
        names_.clear();
        for (int i = 0; i < n; ++i) {
            names_.push_back(stmt->column_name(i + 1));
            values_.push_back(
                stmt->read(i + 1, db.column_kind(QStringLiteral("system"), names_.back())));
        }
    } else if (step == detail::Statement::Step::Failed) {
        const AppError failure = stmt->failure(QStringLiteral("system"));
        stmt->reset();
        throw failure;
    }
    stmt->reset();
    if (values_.empty()) values_.resize(names_.size());
}

int SystemRow::column(const QString& field) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i].compare(field, Qt::CaseInsensitive) == 0) return int(i);
    throw AppError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
}

QVariant SystemRow::get(const QString& field) const {
    return values_[std::size_t(column(field))];
}

void SystemRow::set(const QString& field, const QVariant& value) {
    const int i = column(field);
    // Setting a field twice keeps the last value, so the UPDATE names each column once.
    pending_[i] = value;
    values_[std::size_t(i)] = value;
}

void SystemRow::store() {
    if (pending_.empty()) return;
    if (!has_row()) throw AppError(err::NoCurrentRecord, QStringLiteral("No current record."));
    QString sql = QStringLiteral("UPDATE system SET ");
    QVariantList params;
    bool first = true;
    for (const auto& [i, value] : pending_) {
        if (!first) sql += QStringLiteral(", ");
        first = false;
        sql += detail::quote_identifier(names_[std::size_t(i)]) + QStringLiteral(" = ?");
        params << to_stored(value,
                            db_.column_kind(QStringLiteral("system"), names_[std::size_t(i)]));
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    params << rowid_;
    db_.exec(sql, params);
    pending_.clear();
}

void open_system_source(DataSource& source, const QString& data_path) {
    source.DatabaseName = data_path;
    // The same order as the constructor's query, so both start at the same row.
    source.RecordSource = QStringLiteral("select * from system order by rowid");
    source.Parameters = {};
    source.refresh();
}

QVariant SystemRow::read(Database& db, const QString& field) {
    return SystemRow(db).get(field);
}

namespace {

QString known_column(Database& db, const QString& field) {
    if (!db.find_column(QStringLiteral("system"), field))
        throw AppError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return detail::quote_identifier(field);
}

} // namespace

QByteArray SystemRow::read_bytes(Database& db, const QString& field) {
    if (db.on_server()) {
        // A server's text is always valid UTF-8: its bytes are the text's.
        const QVariant text = db.scalar(QStringLiteral("SELECT ") + known_column(db, field) +
                                        QStringLiteral(" FROM system ORDER BY rowid LIMIT 1"));
        return text.isValid() ? store::text_of(text).toUtf8() : QByteArray();
    }
    // A text cast to a blob is its stored bytes, without any check of the UTF-8.
    const QVariant bytes =
        db.scalar(QStringLiteral("SELECT CAST(") + known_column(db, field) +
                  QStringLiteral(" AS BLOB) FROM system ORDER BY rowid LIMIT 1"));
    return bytes.isValid() ? bytes.toByteArray() : QByteArray();
}

void SystemRow::store_bytes(Database& db, const QString& field, const QByteArray& bytes) {
    const QString column = known_column(db, field);
    const QVariant rowid =
        db.scalar(QStringLiteral("SELECT rowid FROM system ORDER BY rowid LIMIT 1"));
    if (!rowid.isValid())
        throw AppError(err::NoCurrentRecord, QStringLiteral("No current record."));
    if (db.on_server()) {
        db.exec(QStringLiteral("UPDATE system SET ") + column +
                    QStringLiteral(" = ? WHERE rowid = ?"),
                {QString::fromUtf8(bytes), rowid});
        return;
    }
    // A blob cast to text keeps its bytes as they are.
    db.exec(QStringLiteral("UPDATE system SET ") + column +
                QStringLiteral(" = CAST(? AS TEXT) WHERE rowid = ?"),
            {bytes.isNull() ? QByteArray("") : bytes, rowid});
}

} // namespace store
