#pragma once
// The installation's settings row: the first row of the system table in stored order.
// Reading gives the row as stored; storing writes only the columns that were set, so the
// server's own columns and whatever another workstation changed meanwhile survive.
#include "store/database.h"
#include "store/datasource.h"
#include <QString>
#include <QVariant>
#include <map>

namespace store {

class SystemRow {
  public:
    // Reads the row; a file without one gives has_row() false and Null fields.
    explicit SystemRow(Database& db);

    bool has_row() const { return rowid_ != 0; }
    // A field as stored (invalid for Null or no row): yes/no as bool, integers as int,
    // text as QString. Throws 3265 for a column the table lacks.
    QVariant get(const QString& field) const;
    QString text(const QString& field) const { return get(field).toString(); }
    bool is_null(const QString& field) const { return !get(field).isValid(); }

    // Changes a field for the next store() (and for get() at once).
    void set(const QString& field, const QVariant& value);
    // Writes the fields set since the last store in one statement. Throws 3021 with no row.
    void store();

    // One field of the row, read on its own.
    static QVariant read(Database& db, const QString& field);

    // A text field's bytes exactly as stored (a null array for Null or no row), and its store
    // as text with exactly these bytes: a list that other programs also write keeps their
    // entries byte for byte, even where they are not valid UTF-8. Throws 3265 for a column
    // the table lacks; the store throws 3021 with no row.
    static QByteArray read_bytes(Database& db, const QString& field);
    static void store_bytes(Database& db, const QString& field, const QByteArray& bytes);

  private:
    int column(const QString& field) const;
    Database& db_;
    qint64 rowid_ = 0;
    std::vector<QString> names_;
    std::vector<QVariant> values_;
    std::map<int, QVariant> pending_;
};

// Points a window's data source at the row, for controls bound to its fields. A list bound
// with bind_item_data shows no choice for Null or a value outside it, and stores nothing
// until the user chooses. The handlers' own fields go with update_record_with, so that they
// and the pending bound edits are one store.
void open_system_source(DataSource& source, const QString& data_path);

} // namespace store
