/*
 * Builds the text of one INSERT with a placeholder per column, then runs it once for each row. The
 * constructor looks up every column's kind, insert() converts a row by those kinds, and
 * insert_stored() passes values on unconverted.
 */
#include "store/rowinsert.h"
#include "platform/error.h"
#include "store/convert.h"
#include "store/query.h"

namespace store {

RowInserter::RowInserter(Database& db, const QString& table, const QStringList& names) : db_(db) {
    QString list, marks;
    for (const QString& name : names) {
        const auto found = db.find_column(table, name);
        if (!found)
            throw AppError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
        const ColumnKind kind = *found;
        if (kind == ColumnKind::Counter)
            throw AppError(err::FieldNotUpdatable, QStringLiteral("Field cannot be updated."));
        // Kinds stay in the order of the names, so position i in a row picks both its placeholder
        // and its conversion.
        kinds_.push_back(kind);
        if (!list.isEmpty()) {
            list += QStringLiteral(", ");
            marks += QStringLiteral(", ");
        }
        list += detail::quote_identifier(name);
        // Two names give "?, ?".
        marks += QLatin1Char('?');
    }
    sql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(detail::quote_identifier(table), list, marks);
}

// The index must be a position in the constructor's names; it is not range-checked.
QVariant RowInserter::stored(int index, const QVariant& value) const {
    return to_stored(value, kinds_[std::size_t(index)]);
}

void RowInserter::insert(QVariantList values) {
    for (int i = 0; i < values.size(); ++i) values[i] = stored(i, values[i]);
    insert_stored(values);
}

void RowInserter::insert_stored(const QVariantList& values) {
    db_.exec(sql_, values);
}

} // namespace store
