#pragma once
// An empty Velk installation for the wizard's pages, with a plain second connection to see
// what another program would see of the data file.
#include "install/installation.h"
#include "install/velk0.h"
#include "platform/forms.h"
#include "platform/help.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

namespace testsupport {

// A connection of its own (TempInstall::scalar shares the program's): a plain SQLite
// connection to the data file, or a plain libpq one to the server database.
class PlainConnection {
  public:
    explicit PlainConnection(const QString& path) {
        if (store::is_server_path(path)) {
            pg_ = PQconnectdb(store::server_conninfo(path).toUtf8().constData());
            return;
        }
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~PlainConnection() {
        if (pg_) PQfinish(pg_);
        if (db_) sqlite3_close_v2(db_);
    }
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;

    bool on_server() const { return pg_ != nullptr; }
    // The first column of the first row as text; "" when there is no row.
    QString text(const QString& sql) const {
        QString out;
        if (pg_) {
            PGresult* r = PQexec(pg_, sql.toUtf8().constData());
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
                out = QString::fromUtf8(PQgetvalue(r, 0, 0));
            PQclear(r);
            return out;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(stmt, 0);
            if (t) out = QString::fromUtf8(reinterpret_cast<const char*>(t));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    int count(const QString& from) const { return text("select count(*) from " + from).toInt(); }
    // Whether another writer could start now: on SQLite the write lock taken at once (no
    // waiting) and let go again; on the server no writer lock is held by anyone.
    bool can_write_now() const {
        if (pg_) return text("select count(*) from pg_locks where locktype = 'advisory'") == "0";
        sqlite3_busy_timeout(db_, 0);
        const bool ok =
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

  private:
    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
};

class InstallTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        install.emplace(100);
        User::data_path = install->data_path();
        basCommon::app_db = Database::open(User::data_path);
        help::set_help_root(NOTAVO_SOURCE_DIR "/help");
        delivered_system = system_fields();
    }
    void TearDown() override {
        install::roll_back();
        help::close_window();
        SessionTest::TearDown();
        install.reset();
    }
    // The system fields the first user page writes, as another connection sees them.
    QString system_fields() const {
        // Each value quoted, Null told from empty text, by the engine's own function.
        const PlainConnection other = plain();
        return other.text(
            QStringLiteral("select quote(sysgosch) || quote(sysgoschmin) || "
                           "quote(sysgoemailfwd) || quote(sysgofax) || quote(sysgopager) || "
                           "quote(sysgocallfwd) || quote(sysgovmail) || "
                           "quote(sysintOCall_getsubject) || quote(sysintOcall_getID) || "
                           "quote(sysPeopleID) || quote(sysfaxlocalprefix) || "
                           "quote(sysgofaxatt) || quote(sysfaxlongprefix) from system")
                .replace("quote(", other.on_server() ? "quote_nullable(" : "quote("));
    }
    PlainConnection plain() const { return PlainConnection(install->data_path()); }
    // A page loaded and shown, as its predecessor shows it.
    template <class F> F& page() {
        auto& p = forms::form<F>();
        p.show();
        return p;
    }
    std::optional<TempInstall> install;
    QString delivered_system;
};

} // namespace testsupport

namespace testsupport {

// The first user page saved: the installation is under way with that user. The address page
// it shows is left loaded (hidden) for the test to use.
inline void begin_installation(const QString& name = "Jo Smith", const QString& id = "123",
                               const QString& pin = "0123") {
    auto& p = forms::form<velk0>();
    p.username->setText(name);
    p.idtext->setText(id);
    p.passwordtext->setText(pin);
    ModalScript modals;
    modals.expect("velk2");
    p.nextbutton_Click();
    forms::unload("velk2");
}

} // namespace testsupport
