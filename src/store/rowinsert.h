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
    // The value for the column at `index` of the names, in its stored form.
    QVariant stored(int index, const QVariant& value) const;
    // Writes one row; `values` are in stored form, in the order of the names.
    void insert(const QVariantList& values);

  private:
    Database& db_;
    QString sql_;
    std::vector<ColumnKind> kinds_;
};

} // namespace store
