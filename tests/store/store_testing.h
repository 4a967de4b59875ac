#pragma once
// A fresh data file in a temporary folder, or a fresh database on the tests' private PostgreSQL
// server, and a second, plain connection to it (SQLite's or libpq's own) that stands for the
// server application (and for checking what reached the data).
#include "platform/error.h"
#include "store/database.h"
#include "store/delivered.h"
#include "support/pgserver.h"
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <libpq-fe.h>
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

enum class Engine { Sqlite, Postgres };
// The engine the data of the running test is made on.
inline Engine& current_engine() {
    static Engine engine = Engine::Sqlite;
    return engine;
}

// A suite whose tests run on both engines with the same assertions (see STORE_ENGINES).
class Engines : public ::testing::TestWithParam<Engine> {
  protected:
    // Set before the fixture's own members are made, so that they make their data there.
    Engines() { current_engine() = GetParam(); }
    ~Engines() override { current_engine() = Engine::Sqlite; }
    bool on_server() const { return GetParam() == Engine::Postgres; }
};

inline std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

// Runs a fixture derived from Engines on both engines.
#define STORE_ENGINES_FOR(Fixture)                                                                 \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Engines, Fixture,                                                                          \
        ::testing::Values(storetest::Engine::Sqlite, storetest::Engine::Postgres),                 \
        storetest::engine_name)
// A suite of tests on both engines.
#define STORE_ENGINES(Suite)                                                                       \
    class Suite : public storetest::Engines {};                                                    \
    STORE_ENGINES_FOR(Suite)

// A plain connection beside the store's: SQLite's own to a file, libpq's to a server path.
class RawFile {
  public:
    explicit RawFile(const QString& path) {
        if (store::is_server_path(path)) {
            pg_ = PQconnectdb(store::server_conninfo(path).toUtf8().constData());
            if (PQstatus(pg_) != CONNECTION_OK) ADD_FAILURE() << PQerrorMessage(pg_);
            PQclear(PQexec(pg_, "SET DateStyle = 'ISO, MDY'"));
            return;
        }
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawFile() {
        if (pg_) PQfinish(pg_);
        if (db_) sqlite3_close_v2(db_);
    }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    sqlite3* handle() const { return db_; }
    PGconn* server() const { return pg_; }

    void exec(const char* sql) {
        if (pg_) {
            PGresult* r = PQexec(pg_, sql);
            const auto status = PQresultStatus(r);
            EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                << sql << ": " << PQresultErrorMessage(r);
            PQclear(r);
            return;
        }
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }
    // The first column of each row, as the engine holds it (Null as "<null>"). Parameters are
    // '?' on both engines.
    QStringList column(const char* sql, const QVariantList& params = {}) {
        if (pg_) return pg_column(sql, params);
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

    // A trigger that makes the engine refuse a write ("BEFORE <event> ON <table>", for the
    // rows that meet `when`, written with new.<column>), until allow() drops it.
    void refuse(const QString& name, const QString& event, const QString& table,
                const QString& when = {}) {
        QString sql;
        if (pg_) {
            sql = QStringLiteral("CREATE FUNCTION %1_f() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$BEGIN RAISE EXCEPTION 'refused'; END$$; "
                                 "CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 "
                                 "EXECUTE FUNCTION %1_f()")
                      .arg(name, event, table, when.isEmpty() ? QString() : "WHEN (" + when + ")");
        } else {
            sql = QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT "
                                 "RAISE(ABORT, 'refused'); END")
                      .arg(name, event, table, when.isEmpty() ? QString() : "WHEN " + when);
        }
        exec(sql.toUtf8().constData());
    }
    void allow(const QString& name, const QString& table) {
        const QString sql = pg_ ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)
                                : QStringLiteral("DROP TRIGGER %1").arg(name);
        exec(sql.toUtf8().constData());
    }

  private:
    QStringList pg_column(const char* sql, const QVariantList& params) {
        QByteArray text;
        int n = 0;
        for (const char* p = sql; *p; ++p) {
            if (*p == '?')
                text += "$" + QByteArray::number(++n);
            else
                text += *p;
        }
        std::vector<QByteArray> values;
        std::vector<const char*> pointers;
        for (const QVariant& p : params)
            values.push_back(p.toString().toUtf8());
        for (const QByteArray& v : values)
            pointers.push_back(v.constData());
        PGresult* r = PQexecParams(pg_, text.constData(), int(pointers.size()), nullptr,
                                   pointers.data(), nullptr, nullptr, 0);
        QStringList out;
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
        } else {
            for (int i = 0; i < PQntuples(r); ++i)
                out << (PQgetisnull(r, i, 0) ? QStringLiteral("<null>")
                                             : QString::fromUtf8(PQgetvalue(r, i, 0)));
        }
        PQclear(r);
        return out;
    }
    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
};

// A delivered data file made for the test in a folder of its own, or a delivered database
// on the private server when the test runs on PostgreSQL.
class DataDir {
  public:
    explicit DataDir(int product_no = 100, std::vector<store::NewUser> users = {})
        : DataDir(current_engine(), product_no, std::move(users)) {}
    explicit DataDir(std::vector<store::NewUser> users) : DataDir(100, std::move(users)) {}
    DataDir(Engine engine, int product_no, std::vector<store::NewUser> users) {
        if (engine == Engine::Postgres) {
            const QString conninfo = testsupport::fresh_pg_database();
            if (conninfo.isEmpty()) throw std::runtime_error("no PostgreSQL server for the test");
            store::create_server_database(conninfo, product_no, users);
            path_ = store::server_path(conninfo);
        } else {
            path_ = dir_.path() + "/notavo.mdb";
            store::create_data_file(path_, product_no, users);
        }
    }
    QString folder() const { return dir_.path(); }
    QString path() const { return path_; }
    std::shared_ptr<Database> open() const { return Database::open(path()); }
    bool on_server() const { return store::is_server_path(path_); }

  private:
    QTemporaryDir dir_;
    QString path_;
};

// Another workstation (or the server application) that writes: SQLite's own connection to the
// file, or a second connection of the store to the same server database.
class OtherWriter {
  public:
    explicit OtherWriter(const QString& path) {
        if (store::is_server_path(path))
            db_ = Database::open(store::server_path(store::server_conninfo(path) +
                                                    " application_name=notavo_other"));
        else
            raw_ = std::make_unique<RawFile>(path);
    }
    // Takes the writers' lock, waiting at most wait_ms for it; whether it got it.
    bool begin(int wait_ms = 0) {
        if (db_) {
            db_->set_busy_timeout(std::max(wait_ms, 1));
            try {
                db_->begin();
                return true;
            } catch (const AppError&) {
                return false;
            }
        }
        sqlite3_busy_timeout(raw_->handle(), wait_ms);
        return sqlite3_exec(raw_->handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    }
    void exec(const char* sql) {
        if (db_)
            db_->exec(sql);
        else
            raw_->exec(sql);
    }
    void commit() { db_ ? db_->commit() : raw_->exec("COMMIT"); }
    void rollback() { db_ ? db_->rollback() : raw_->exec("ROLLBACK"); }

  private:
    std::shared_ptr<Database> db_;
    std::unique_ptr<RawFile> raw_;
};

// The data-file maker run as a program: its exit code and what it printed.
struct ToolRun {
    int code;
    QString output;
};

inline ToolRun newdata(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(NOTAVO_NEWDATA, args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAll())};
}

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
