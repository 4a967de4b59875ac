#pragma once
// A delivered data file: the schema of all fourteen tables and the rows that come with it.
// Used by the data-file maker and the tests; the program itself never creates a data file.
#include <QString>
#include <vector>

namespace store {

const char* schema_sql();

struct NewUser {
    QString name;
    QString id;
    QString pin;
    bool supervisor = false;
};

// Writes a new data file at path for a product number (500, 300, 310 or another), optionally
// with users and their seed rows. Throws AppError when the file exists or cannot be written.
void create_data_file(const QString& path, int product_no, const std::vector<NewUser>& users = {});

} // namespace store
