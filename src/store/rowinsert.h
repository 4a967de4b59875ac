#pragma once
// Writing new rows of one table through one statement.
#include "store/database.h"
#include <QStringList>
#include <QVariant>
#include <vector>

namespace store {

// One INSERT for rows that share their columns. Every value takes the stored form of its
// column's kind, as a row set's fields do; a column the table lacks, or its counter column,
// is refused (as a row set refuses it) before anything is written.
class RowInserter {
  public:
    RowInserter(Database& db, const QString& table, const QStringList& names);
    // Writes one row of values in the order of the names.
    void insert(QVariantList values);
    // For rows that repeat values: one value in its stored form, and a row of values already
    // in that form.
    QVariant stored(int index, const QVariant& value) const;
    void insert_stored(const QVariantList& values);

  private:
    Database& db_;
    QString sql_;
    std::vector<ColumnKind> kinds_;
};

} // namespace store
