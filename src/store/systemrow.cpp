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
    pending_[i] = value;
    values_[std::size_t(i)] = value;
}

void SystemRow::store() {
    if (pending_.empty()) return;
    if (!has_row())
        throw AppError(err::NoCurrentRecord, QStringLiteral("No current record."));
    QString sql = QStringLiteral("UPDATE system SET ");
    QVariantList params;
    bool first = true;
    for (const auto& [i, value] : pending_) {
        if (!first) sql += QStringLiteral(", ");
        first = false;
        sql += detail::quote_identifier(names_[std::size_t(i)]) + QStringLiteral(" = ?");
        params << to_stored(value, db_.column_kind(QStringLiteral("system"), names_[std::size_t(i)]));
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    params << rowid_;
    db_.exec(sql, params);
    pending_.clear();
}

void open_system_source(DataSource& source, const QString& data_path) {
    source.DatabaseName = data_path;
    source.RecordSource = QStringLiteral("select * from system order by rowid");
    source.Parameters = {};
    source.refresh();
}

QVariant SystemRow::read(Database& db, const QString& field) {
    return SystemRow(db).get(field);
}

} // namespace store
