#pragma once
// A logged-in user "012" (id with its leading zero) beside a second user, for the wizard's
// pages; the pages are opened and driven as the user does.
#include "platform/forms.h"
#include "startup/User.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include "wizard/wizardpage.h"
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace wizardtest {

inline const std::vector<store::NewUser> users{{"Pat Smith", "101", "1234", true},
                                                {"Lee Jones", "012", "4321", false}};
inline const QString user_id = QStringLiteral("012");
inline const QStringList pages{"wizard",  "wizard2", "wizard3", "wizard4",  "wizard5",  "wizard6",
                               "wizard7", "wizard8", "wizard9", "wizard10", "wizard11", "wizard12"};

class WizardTest : public testsupport::UserSessionTest {
  protected:
    WizardTest() : UserSessionTest(users, user_id, "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        // The login's reading of the administrator's switches: every device allowed.
        User::gets_pager = User::gets_fax = User::can_send_call = User::can_send_email = true;
    }

    template <class F> F& page() {
        QCoreApplication::processEvents();
        return forms::form<F>();
    }
    // Shows a page as the page before it does, and lets its loader run.
    template <class F> F& shown() {
        wizardchain::show_page(F::form_name());
        settle();
        return forms::form<F>();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(5);
            QCoreApplication::processEvents();
        }
    }
    static QStringList open_pages() {
        settle();
        QStringList open;
        for (const QString& p : pages)
            if (forms::is_loaded(p)) open << p;
        return open;
    }
    static QStringList showing_pages() {
        settle();
        QStringList on;
        for (const QString& p : pages)
            if (wizardchain::showing(p)) on << p;
        return on;
    }
    int logged(const QString& label) const {
        return install->count("select * from zError where errFunction = ?", {label});
    }
    QVariant schedule(const char* field) const {
        return install->scalar(
            QString("select %1 from SchInterval where peopleid = ? and schID = 0").arg(field),
            {user_id});
    }
    void refuse(const char* when, const char* table) const {
        install->exec(QString("create trigger refuse_%1_%2 before %1 on %2 begin "
                              "select raise(abort, 'refused'); end")
                          .arg(when, table));
    }
};

} // namespace wizardtest
