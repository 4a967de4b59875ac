#pragma once
// A supervisor's session for the installation-wide dialogs: an installation with users, the
// data file open, and helpers to open a dialog shown and to make the data file refuse a change.
#include "platform/forms.h"
#include "startup/User.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace settingstest {

inline const std::vector<store::NewUser> two_users{{"Pat Smith", "101", "1234", true},
                                                    {"Lee Jones", "012", "4321", false}};

// The lines of a list, top to bottom.
inline QStringList lines(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

class SettingsTest : public testsupport::UserSessionTest {
  protected:
    explicit SettingsTest(std::vector<store::NewUser> users = two_users)
        : UserSessionTest(std::move(users), "101", "Pat Smith") {}

    // The dialog loaded and shown, as the Administrator Utility leaves it.
    template <class F> F& opened() {
        F& dialog = forms::form<F>();
        testsupport::show_and_activate(&dialog);
        return dialog;
    }
    // Lets a timer of a dialog that was just shown fire and stop.
    static bool wait_for_stop(QTimer* timer) {
        return QTest::qWaitFor([timer] { return !timer->isActive(); }, 2000);
    }
    QVariant system(const char* field) const {
        return install->scalar(QString("select %1 from system order by rowid limit 1").arg(field));
    }
    int logged(const QString& label) const {
        return install->count("select * from zError where errFunction = ?", {label});
    }
    // The data file refuses every change of one kind to a table.
    void refuse(const char* when, const char* table) const {
        install->exec(QString("create trigger refuse_%1_%2 before %1 on %2 begin "
                              "select raise(abort, 'refused'); end")
                          .arg(when, table));
    }
    void allow(const char* when, const char* table) const {
        install->exec(QString("drop trigger refuse_%1_%2").arg(when, table));
    }
};

} // namespace settingstest
