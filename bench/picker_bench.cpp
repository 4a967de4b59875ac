// Opening the number picker in fax mode (filling its list and showing the first line's number)
// against the floor: a bare dialog with the same controls, and plain prepared SQLite reading
// the same two lists, sorted by name as the lists sort, into the same lines. The data: 1,000 users and 2,000 entries in the user's address book,
// each with a fax number.
#include "collate.h"
#include "pictures/devicepictures.h"
#include "platform/forms.h"
#include "ratio_reporter.h"
#include "schedules/frmfaxbook.h"
#include "sqlitetext.h"
#include "startup/User.h"
#include "startup/booksuffix.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// Compares opening the program's number picker with building the same dialog by hand from three
// prepared statements. Both sides read one shared Data, whose constructor also makes this id the
// current user; it is both the owner of the address book and the first of the 1,000 users. The
// program side sets the picker mode, fetches the form, checks it and unloads it. The floor fills
// its combo box in two sorted halves, address book first, and then looks up the number of the
// first line. Either side reports an error unless it ends with 3,000 lines and a number showing.
const QString me = QStringLiteral("1000");

struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;

    // The numbers in names are padded to four digits, as in "Entry 0007", so sorting by name gives
    // the same order as the numbers. Without the padding "Entry 10" could come before "Entry 2".
    Data() {
        path = dir.path() + "/notavo.mdb";
        store::create_data_file(path, 100);
        db = Database::open(path);
        Transaction tx(*db);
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
    static Data d;
    return d;
}

using benchsupport::text_column;

void BM_OpenPicker_Program(benchmark::State& state) {
    data();
    for (auto _ : state) {
        // The mode is shared state outside the form, so it is set before the form is fetched.
        User::picker_mode = "fax";
        frmfaxbook& picker = forms::form<frmfaxbook>();
        // 2,000 address book entries and 1,000 users make 3,000 lines.
        if (picker.combofaxbook->count() != 3000 || picker.txtfax->text().isEmpty())
            state.SkipWithError("not filled");
        // Unloading makes the next round open the picker afresh; its cost is inside the timing, as
        // is the destruction of the floor's dialog.
        forms::unload(frmfaxbook::form_name());
    }
}

void BM_OpenPicker_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    // Prepared once, before the loop, so a round pays for running the statements and not for
    // parsing them.
    sqlite3_stmt *book = nullptr, *users = nullptr, *number = nullptr;
    // Column 0 is the key and column 1 the name, in this query and the next, which lets one lambda
    // read both. The test against '' also drops rows with a Null number.
    sqlite3_prepare_v2(db,
                       "SELECT rowid, listname FROM peoplelist WHERE peopleid = ? AND faxnumber "
                       "<> ''",
                       -1, &book, nullptr);
    sqlite3_prepare_v2(db, "SELECT id, description FROM people WHERE fax <> ''", -1, &users,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT faxnumber FROM peoplelist WHERE rowid = ? AND peopleid = ?", -1,
                       &number, nullptr);
    const QByteArray owner = me.toUtf8();
    const double dpi = QApplication::primaryScreen()->logicalDotsPerInchX();
    // Converts twips, 1440 to the inch, to the nearest pixel: at 96 dpi 800 gives 53.3 and so 53,
    // while 1300 gives 86.7 and so 87.
    auto px = [dpi](double twips) { return int(twips * dpi / 1440.0 + 0.5); };
    for (auto _ : state) {
        // The picker's controls, bare.
        QDialog dialog;
        dialog.setWindowTitle("Personal Fax Numbers");
        auto* picture = new QLabel(&dialog);
        picture->setPixmap(devicepictures::address_book_picture(32));
        picture->setGeometry(px(120), px(120), px(480), px(480));
        auto* heading = new QLabel("Choose a name from your personal address book:", &dialog);
        heading->setWordWrap(true);
        heading->setGeometry(px(720), px(120), px(4095), px(480));
        auto* combo = new QComboBox(&dialog);
        // With this policy the size hint comes from the minimum length below, so the box need not
        // measure all its entries.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(20);
        auto* name = new QLabel("Name :", &dialog);
        name->setBuddy(combo);
        name->setGeometry(px(120), px(840), px(795), px(255));
        combo->setGeometry(px(960), px(800), px(3855), px(315));
        auto* box = new QLineEdit(&dialog);
        box->setReadOnly(true);
        auto* label = new QLabel("FAX #:", &dialog);
        label->setBuddy(box);
        label->setGeometry(px(120), px(1300), px(795), px(255));
        box->setGeometry(px(960), px(1260), px(3855), px(315));
        auto* ok = new QPushButton("&OK", &dialog);
        ok->setDefault(true);
        ok->setGeometry(px(2400), px(1800), px(1095), px(375));
        auto* cancel = new QPushButton("&Cancel", &dialog);
        cancel->setGeometry(px(3720), px(1800), px(1095), px(375));
        dialog.setFixedSize(px(4935), px(2295));

        // Each half sorted by name as the lists sort, then the lines with their rows.
        auto half = [&](sqlite3_stmt* st, int kind, bool suffix) {
            QStringList names;
            QVariantList rows;
            while (sqlite3_step(st) == SQLITE_ROW) {
                names << text_column(st, 1);
                // An address book line keeps its rowid as a number, a user line its id as text.
                rows << (kind == 1 ? QVariant(qlonglong(sqlite3_column_int64(st, 0)))
                                   : QVariant(text_column(st, 0)));
            }
            // Readies the statement for the next round; its bindings survive a reset.
            sqlite3_reset(st);
            // names and rows are parallel, so each position in the sorted order picks a name
            // together with its own key. The suffix is added after sorting and has no effect on
            // the order.
            for (qsizetype at : benchsupport::collated_order(names)) {
                combo->addItem(suffix ? booksuffix::add(names[at]) : names[at]);
                const int line = combo->count() - 1;
                // Each line carries its kind, 1 for the address book or 2 for a user, and in the
                // next role the key of its row.
                combo->setItemData(line, kind, Qt::UserRole);
                combo->setItemData(line, rows[at], Qt::UserRole + 1);
            }
        };
        // owner outlives the loop, so SQLite can use its bytes without copying them.
        sqlite3_bind_text(book, 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
        half(book, 1, true);
        half(users, 2, false);
        combo->setCurrentIndex(0);
        sqlite3_bind_int64(number, 1, combo->itemData(0, Qt::UserRole + 1).toLongLong());
        sqlite3_bind_text(number, 2, owner.constData(), int(owner.size()), SQLITE_STATIC);
        if (sqlite3_step(number) == SQLITE_ROW) box->setText(text_column(number, 0));
        sqlite3_reset(number);
        if (combo->count() != 3000 || box->text().isEmpty()) state.SkipWithError("not filled");
    }
    sqlite3_finalize(book);
    sqlite3_finalize(users);
    sqlite3_finalize(number);
}

BENCHMARK(BM_OpenPicker_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicker_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A platform already chosen in the environment is kept; offscreen is the fallback for running
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "picker", "plain sqlite", {{"OpenPicker", "BM_OpenPicker_Program", "BM_OpenPicker_Floor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
