// Opening the number picker in fax mode (filling its list and showing the first line's number)
// against the floor: plain prepared SQLite reading the same two lists and filling a combo box
// with the same lines. The data: 1,000 users and 2,000 entries in the user's address book,
// each with a fax number.
#include "platform/forms.h"
#include "ratio_reporter.h"
#include "sqlitetext.h"
#include "schedules/frmfaxbook.h"
#include "startup/User.h"
#include "startup/booksuffix.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// Equals the id of the first user inserted below (1000 + 0), so the address book's owner is also a
// row of people.
const QString me = QStringLiteral("1000");

// Members are destroyed in reverse order, so db lets go of the database before dir removes the
// directory that holds its file.
struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;

    Data() {
        path = dir.path() + "/notavo.mdb";
        store::create_data_file(path, 100);
        db = Database::open(path);
        // One transaction around all 3,000 inserts spares a commit for each row.
        Transaction tx(*db);
        // Padding to four digits makes text order follow i: "User 0007" sorts before "User 0010",
        // and its fax number is "555-0007".
        for (int i = 0; i < 1000; ++i)
            db->exec("INSERT INTO people (id, description, fax) VALUES (?, ?, ?)",
                     {QString::number(1000 + i),
                      QStringLiteral("User %1").arg(i, 4, 10, QChar('0')),
                      QStringLiteral("555-%1").arg(i, 4, 10, QChar('0'))});
        for (int i = 0; i < 2000; ++i)
            db->exec("INSERT INTO peoplelist (peopleid, listname, faxnumber) VALUES (?, ?, ?)",
                     {me, QStringLiteral("Entry %1").arg(i, 4, 10, QChar('0')),
                      QStringLiteral("556-%1").arg(i, 4, 10, QChar('0'))});
        tx.commit();
        User::data_path = path;
        User::cur_user_id = me;
    }
};

Data& data() {
    // Built on the first call, which main() makes through bench_main(), so the filling is in no
    // case's timing.
    static Data d;
    return d;
}

using benchsupport::text_column;

void BM_OpenPicker_Program(benchmark::State& state) {
    data();
    for (auto _ : state) {
        // The mode has to be set before the form is asked for, because the check right after
        // expects the fax list to be filled already.
        User::picker_mode = "fax";
        frmfaxbook& picker = forms::form<frmfaxbook>();
        // 3000 is the 2,000 book entries plus the 1,000 users, so a change to either loop in Data
        // must be followed here and in the floor.
        if (picker.combofaxbook->count() != 3000 || picker.txtfax->text().isEmpty())
            state.SkipWithError("not filled");
        forms::unload(frmfaxbook::form_name());
    }
}

void BM_OpenPicker_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    sqlite3_stmt *book = nullptr, *users = nullptr, *number = nullptr;
    // The test <> '' also drops rows whose fax number is NULL, since comparing NULL does not yield
    // true.
    sqlite3_prepare_v2(db,
                       "SELECT rowid, listname FROM peoplelist WHERE peopleid = ? AND faxnumber "
                       "<> '' ORDER BY listname",
                       -1, &book, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT id, description FROM people WHERE fax <> '' ORDER BY description",
                       -1, &users, nullptr);
    sqlite3_prepare_v2(db, "SELECT faxnumber FROM peoplelist WHERE rowid = ? AND peopleid = ?", -1,
                       &number, nullptr);
    const QByteArray owner = me.toUtf8();
    for (auto _ : state) {
        QComboBox combo;
        QLineEdit box;
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so owner must stay alive
        // and unchanged while the statements use it.
        sqlite3_bind_text(book, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        while (sqlite3_step(book) == SQLITE_ROW) {
            combo.addItem(booksuffix::add(text_column(book, 1)));
            const int line = combo.count() - 1;
            // The first role tells the source list, 1 for the book and 2 for the users; the second
            // holds the row's key, a rowid number or an id text.
            combo.setItemData(line, 1, Qt::UserRole);
            combo.setItemData(line, qlonglong(sqlite3_column_int64(book, 0)), Qt::UserRole + 1);
        }
        sqlite3_reset(book);
        while (sqlite3_step(users) == SQLITE_ROW) {
            combo.addItem(text_column(users, 1));
            const int line = combo.count() - 1;
            combo.setItemData(line, 2, Qt::UserRole);
            combo.setItemData(line, text_column(users, 0), Qt::UserRole + 1);
        }
        sqlite3_reset(users);
        combo.setCurrentIndex(0);
        sqlite3_bind_int64(number, 1, combo.itemData(0, Qt::UserRole + 1).toLongLong());
        sqlite3_bind_text(number, 2, owner.constData(), int(owner.size()), SQLITE_STATIC);
        if (sqlite3_step(number) == SQLITE_ROW) box.setText(text_column(number, 0));
        sqlite3_reset(number);
        if (combo.count() != 3000 || box.text().isEmpty()) state.SkipWithError("not filled");
    }
    sqlite3_finalize(book);
    sqlite3_finalize(users);
    sqlite3_finalize(number);
}

BENCHMARK(BM_OpenPicker_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicker_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when QApplication is constructed, so the default is set first; a value
    // from the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "picker", "plain sqlite", {{"OpenPicker", "BM_OpenPicker_Program", "BM_OpenPicker_Floor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
