#pragma once
// A data file for the benchmarks of the windows that list users and address-book entries:
// users with ids from 1000, the first of them owning `own` entries and the others `others`
// more, with names in no particular order so that every sort has work to do.
#include "store/database.h"
#include "store/delivered.h"
#include <QTemporaryDir>
#include <memory>

namespace benchsupport {

struct BookData {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
    QString owner = QStringLiteral("1000");

    BookData(int users, int own, int others) : path(dir.path() + "/notavo.mdb") {
        store::create_data_file(path, 100);
        db = Database::open(path);
        Transaction tx(*db);
        for (int i = 0; i < users; ++i)
            db->exec("INSERT INTO people (id, description) VALUES (?, ?)",
                     {QString::number(1000 + i), QStringLiteral("User %1").arg(i)});
        for (int i = 0; i < own + others; ++i) {
            const QString book =
                i < own ? owner : QString::number(1001 + i % std::max(1, users - 1));
            db->exec(
                "INSERT INTO peoplelist (peopleid, listname, listnumber) VALUES (?, ?, ?)",
                {book, QStringLiteral("entry %1").arg((i * 7919) % 100000), QString::number(i)});
        }
        tx.commit();
    }
};

} // namespace benchsupport
