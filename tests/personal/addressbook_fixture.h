#pragma once
// The main window on its Address Book tab, for a user whose book the test fills with SQL.
#include "contacts/outside.h"
#include "filters_fixture.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace booktest {

using namespace testsupport;
using filtertest::items;
using filtertest::selected;
using filtertest::user_id;
using filtertest::wait_for_stop;

class BookTest : public filtertest::WindowTest {
  protected:
    qint64 add_entry(const QString& name, const QString& id, const QString& owner = user_id,
                     const QVariant& pagertype = {}) {
        install->exec("insert into peoplelist (peopleid, listname, listnumber, pagertype) "
                      "values (?, ?, ?, ?)",
                      {owner, name, id, pagertype});
        return install->scalar("select max(rowid) from peoplelist").toLongLong();
    }
    QVariant stored(const char* field, qint64 rowid) const {
        return install->scalar(QString("select %1 from peoplelist where rowid = ?").arg(field),
                               {rowid});
    }
    int entries() const {
        return install->count("select * from peoplelist where peopleid = ?", {user_id});
    }
    // The main window shown on the Address Book tab with its loader run.
    setup& book() {
        setup& main = opened();
        EXPECT_TRUE(show_and_activate(&main));
        main.usertab->setCurrentIndex(3);
        EXPECT_TRUE(wait_for_stop(main.tmraddressbook));
        return main;
    }
    // Runs the tab's loader again as a layout does.
    void reload(setup& main) {
        main.tmraddressbook->start();
        EXPECT_TRUE(wait_for_stop(main.tmraddressbook));
    }
    // Selects the list item of an entry.
    void pick(setup& main, qint64 rowid) {
        for (int i = 0; i < main.List1->count(); ++i)
            if (setup::entry_of(main.List1->item(i)) == rowid) {
                main.List1->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no item for row " << rowid;
    }
    void type_and_leave(QWidget* box, const QString& text, QWidget* to) {
        type_into(box, text);
        leave_field(box, to);
    }
};

} // namespace booktest
