#pragma once
// An empty Velk installation for the wizard's pages, with a plain second connection to see
// what another program would see of the data file.
#include "install/installation.h"
#include "install/velk0.h"
#include "platform/forms.h"
#include "platform/help.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <sqlite3.h>

namespace testsupport {

// A connection of its own (TempInstall::scalar shares the program's).
class PlainConnection {
  public:
    explicit PlainConnection(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~PlainConnection() { sqlite3_close_v2(db_); }
    PlainConnection(const PlainConnection&) = delete;
    PlainConnection& operator=(const PlainConnection&) = delete;

    // The first column of the first row as text; "" when there is no row.
    QString text(const QString& sql) const {
        sqlite3_stmt* stmt = nullptr;
        QString out;
        if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(stmt, 0);
            if (t) out = QString::fromUtf8(reinterpret_cast<const char*>(t));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    int count(const QString& from) const { return text("select count(*) from " + from).toInt(); }
    // Takes the write lock at once (no waiting) and lets it go again.
    bool can_write_now() const {
        sqlite3_busy_timeout(db_, 0);
        const bool ok =
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

  private:
    sqlite3* db_ = nullptr;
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
        return plain().text(
            "select quote(sysgosch) || quote(sysgoschmin) || quote(sysgoemailfwd) || "
            "quote(sysgofax) || quote(sysgopager) || quote(sysgocallfwd) || quote(sysgovmail) || "
            "quote(sysintOCall_getsubject) || quote(sysintOcall_getID) || quote(sysPeopleID) || "
            "quote(sysfaxlocalprefix) || quote(sysgofaxatt) || quote(sysfaxlongprefix) from "
            "system");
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
