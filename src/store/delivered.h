#pragma once
// A delivered data file: the schema of all fourteen tables and the rows that come with it.
// Used by the data-file maker and the tests; the program itself never creates a data file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace store {

const char* schema_sql();
// The same schema for a PostgreSQL server.
QByteArray pg_schema_sql();

struct NewUser {
    QString name;
    QString id;
    QString pin;
    bool supervisor = false;
};

// Writes a new data file at path for a product number (500, 300, 310 or another), optionally
// with users and their seed rows. Throws AppError when the file exists or cannot be written.
void create_data_file(const QString& path, int product_no, const std::vector<NewUser>& users = {});

// The same on a PostgreSQL server: the schema and the delivered rows written into an existing
// empty database, in one transaction. Throws AppError when the database already holds tables
// or the server refuses.
void create_server_database(const QString& conninfo, int product_no,
                            const std::vector<NewUser>& users = {});

// Copies every row of a data file into an existing empty server database, made as above
// without delivered rows: ids, row ids and counters kept; counters go on after the highest
// value the file ever gave. Returns each table's name with the rows copied, and in
// `not_copied` the columns of the file the server's tables do not have.
std::vector<std::pair<QString, int>> copy_data_file(const QString& file, const QString& conninfo,
                                                    QStringList* not_copied = nullptr);

} // namespace store
