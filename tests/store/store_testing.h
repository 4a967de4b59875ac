#pragma once
// A fresh data file in a temporary folder, and a second, plain SQLite connection to it that
// stands for the server (and for checking what reached the file).
#include "platform/error.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

// Readable failure messages for the values the tests compare.
static inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
static inline void PrintTo(const QVariant& v, std::ostream* os) {
    if (!v.isValid())
        *os << "Null";
    else
        *os << v.typeName() << "(" << v.toString().toStdString() << ")";
}
static inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join("', '").toStdString() << ']';
}

namespace storetest {

class RawFile {
  public:
    explicit RawFile(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawFile() { sqlite3_close_v2(db_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    sqlite3* handle() const { return db_; }

    void exec(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // The first column of each row, as SQLite holds it (Null as "<null>").
    QStringList column(const char* sql, const QVariantList& params = {}) {
        sqlite3_stmt* st = nullptr;
        QStringList out;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        for (int i = 0; i < params.size(); ++i) {
            const QByteArray text = params[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) == SQLITE_NULL)
                out << "<null>";
            else
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        return out;
    }
    QString one(const char* sql, const QVariantList& params = {}) {
        const QStringList rows = column(sql, params);
        return rows.isEmpty() ? QStringLiteral("<none>") : rows.front();
    }

  private:
    sqlite3* db_ = nullptr;
};

// A folder with a delivered data file made for the test.
class DataDir {
  public:
    explicit DataDir(int product_no = 100, std::vector<store::NewUser> users = {}) {
        store::create_data_file(path(), product_no, users);
    }
    explicit DataDir(std::vector<store::NewUser> users) : DataDir(100, std::move(users)) {}
    QString folder() const { return dir_.path(); }
    QString path() const { return dir_.path() + "/notavo.mdb"; }
    std::shared_ptr<Database> open() const { return Database::open(path()); }

  private:
    QTemporaryDir dir_;
};

// Runs f and gives the number of the AppError it threw (0 when it threw none).
inline int error_number(const std::function<void()>& f, QString* text = nullptr) {
    try {
        f();
    } catch (const AppError& e) {
        if (text) *text = e.text();
        return e.number();
    }
    return 0;
}

} // namespace storetest
