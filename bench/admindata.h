#pragma once
// The Administrator Utility's benchmark data: 2,000 users (seed rows, one-time entries, address
// books and call subjects each) and a supervisor "Boss", in a data file or, given a connection
// string, in an empty database on a PostgreSQL server; the program's globals point at it as a
// login would have left them.
#include "admin/admin.h"
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "store/delivered.h"
#include "store/newuser.h"
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace benchsupport {

class AdminData {
  public:
    static constexpr int Users = 2000;
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
    int next = Users;

    explicit AdminData(const QString& conninfo = {}) {
        QDir(dir.path()).mkpath("data");
        QDir(dir.path()).mkpath("prompts");
        const std::vector<store::NewUser> boss{{"Boss", "1", "1234", true}};
        if (conninfo.isEmpty()) {
            path = dir.path() + "/data/notavo.mdb";
            store::create_data_file(path, 100, boss);
        } else {
            path = store::server_path(conninfo);
            store::create_server_database(conninfo, 100, boss);
            User::server_install_folder = dir.path();
        }
        db = Database::open(path);
        Transaction tx(*db);
        for (int i = 0; i < Users; ++i) add(i);
        tx.commit();
        // The server plans by its statistics; fresh tables have none until analysed.
        if (!conninfo.isEmpty()) db->exec("ANALYZE");
        User::data_path = path;
        User::cur_user_id = "1";
        User::cur_user_name = "Boss";
        User::edition = "velk";
        basCommon::app_db = db;
    }
    void add(int i) {
        const QString id = QString::number(1000 + i);
        db->exec("INSERT INTO people (id, description, emailserviceid, pagerserviceid, pagerenable, "
                 "pagertype, msglength) VALUES (?, ?, 3, 1, -1, 2, '80')",
                 {id, QStringLiteral("User %1").arg(i, 4, 10, QChar('0'))});
        store::write_seed_rows(*db, id, {});
        db->exec("INSERT INTO SchOnce (peopleid) VALUES (?)", {id});
        db->exec("INSERT INTO peoplelist (peopleid, listname) VALUES (?, 'Friend')", {id});
        db->exec("INSERT INTO peoplesubject (peopleid, subject, listnumber) VALUES (?, 'S', '01')", {id});
    }
};

// The Administrator Utility, opened once on the data as after a login, its list filled.
inline admin& admin_window() {
    static admin* w = nullptr;
    if (!w) {
        w = &forms::form<admin>();
        w->show();
        w->Timer1_Timer();
    }
    return *w;
}

} // namespace benchsupport
