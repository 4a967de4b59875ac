#pragma once
// The Administrator Utility opened on a fresh installation, with a supervisor logged in.
#include "admin/admin.h"
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <optional>

namespace admintest {

using testsupport::TempInstall;

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join("', '").toStdString() << ']';
}

class AdminTest : public testsupport::SessionTest {
  protected:
    // An installation of that edition with those users; the first is logged in.
    void install_with(std::vector<store::NewUser> users, int product = 100) {
        install.emplace(product, users);
        User::data_path = install->data_path();
        User::edition = product == 500 ? "qira" : product == 300 ? "dornet" : "velk";
        if (!users.empty()) {
            User::cur_user_id = users.front().id;
            User::cur_user_name = users.front().name;
        }
        basCommon::app_db = Database::open(install->data_path());
    }
    // Opens the window as its openers do and lets its loader run.
    admin& open() {
        auto& w = forms::form<admin>();
        EXPECT_TRUE(testsupport::show_and_activate(&w));
        w.Timer1_Timer();
        QCoreApplication::processEvents();
        return w;
    }
    // A new user that passes every check of the delivered defaults (internet mail).
    void fill_new_user(admin& w, const QString& name, const QString& id) {
        w.username->setText(name);
        w.id->setText(id);
        w.emailname->setText(name.toLower().remove(' ') + "@example.com");
        w.txtpop3host->setText("pop.example.com");
        w.txtpop3acctname->setText(name.toLower().remove(' '));
    }
    QString field(const QString& column, const QString& id) const {
        const QVariant v = install->scalar("select " + column + " from people where id = ?", {id});
        return v.isValid() ? v.toString() : QStringLiteral("<null>");
    }
    QStringList entries(admin& w) const {
        QStringList out;
        for (int i = 0; i < w.userlist->count(); ++i) out << w.userlist->item(i)->text();
        return out;
    }
    int rows_of(const QString& id) const {
        int n = 0;
        for (const char* t : {"SchInterval", "SchOnce", "peoplefilter", "peoplesubject", "peoplelist"})
            n += install->count(QString("select * from %1 where peopleid = ?").arg(t), {id});
        return n + install->count("select * from people where id = ?", {id});
    }
    void TearDown() override {
        SessionTest::TearDown();
        install.reset();
    }
    std::optional<TempInstall> install;
};

} // namespace admintest
