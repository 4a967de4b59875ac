#pragma once
// A logged-in user's main window with its loader run, for the tests of the e-mail filters and
// the call subjects. The user "012" keeps the id's leading zero; their e-mail password is set
// (empty), so the loader asks for nothing unless a test says otherwise.
#include "personal/setup.h"
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace filtertest {

inline const std::vector<store::NewUser> users{{"Pat Smith", "101", "1234", true},
                                                {"Lee Jones", "012", "4321", false}};
inline const QString user_id = QStringLiteral("012");

inline QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

inline QString selected(const QListWidget* list) {
    const auto sel = list->selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}

// Lets a timer of a dialog that was just shown fire and stop.
inline bool wait_for_stop(QTimer* timer) {
    return QTest::qWaitFor([timer] { return !timer->isActive(); }, 2000);
}

class WindowTest : public testsupport::UserSessionTest {
  protected:
    WindowTest() : UserSessionTest(users, user_id, "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        install->exec("update people set pop3password = '' where id = ?", {user_id});
    }

    // The main window shown and filled by its loader.
    setup& opened() {
        setup& main = forms::form<setup>();
        main.show();
        QCoreApplication::processEvents();
        main.tmrmain_Timer();
        return main;
    }

    void add_filter(const QString& sender, const QVariant& subjects, const QVariant& allemails,
                    const QString& owner = user_id) {
        install->exec("insert into peoplefilter (peopleid, sender, subjects, allemails) "
                      "values (?, ?, ?, ?)",
                      {owner, sender, subjects, allemails});
    }
    QVariant stored(const char* field, const QString& sender) const {
        return install->scalar(QString("select %1 from peoplefilter where peopleid = ? and "
                                       "sender = ?")
                                   .arg(field),
                               {user_id, sender});
    }
    int filters() const {
        return install->count("select * from peoplefilter where peopleid = ?", {user_id});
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
};

} // namespace filtertest
