// The first-time user form with 2,000 users (ids 100 to 2099) and a Null counter, so the ID
// search walks from 100: opening and completing the form against its floor, a plain QDialog
// with the same controls made, filled and closed the same way beside plain prepared SQLite
// doing the same reads and writes (the ids read once, the counter written, the row and its
// twelve seed rows in one transaction).
#include "admin/frmperson.h"
#include "app/forms_setup.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "ratio_reporter.h"
#include "sqlitetext.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Times one registration through the program's form and through a hand-built dialog with direct
// SQLite calls, so the reporter can set one against the other. Both benchmarks share one Data,
// built on first use, which holds the database and points the program's global state at it. Each
// round begins by putting the database back to its starting state outside the timing, because a
// registration uses up id 2100. The message box hook, the platform setting and register_forms all
// have to be in place before the form is opened.
struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
    Data() {
        QDir(dir.path()).mkpath("data");
        path = dir.path() + "/data/notavo.mdb";
        store::create_data_file(path, 500);
        db = Database::open(path);
        // One transaction around the 2,000 inserts means a single commit instead of one for each
        // row.
        Transaction tx(*db);
        for (int i = 100; i < 2100; ++i)
            db->exec("INSERT INTO people (id, description) VALUES (?, ?)",
                     {QString::number(i), QStringLiteral("User %1").arg(i)});
        tx.commit();
        // The form takes no database argument, so it is pointed at this file through these globals
        // before it is opened.
        User::data_path = path;
        User::edition = "qira";
        basCommon::app_db = db;
    }
    // Back to 2,000 users and a Null counter.
    void reset() {
        // The cast compares ids as numbers. They are written as text, and as text "300" sorts
        // after "2100", so seeded users would be deleted too.
        db->exec("DELETE FROM SchInterval WHERE CAST(Peopleid AS INTEGER) >= 2100");
        db->exec("DELETE FROM peoplefilter WHERE CAST(peopleid AS INTEGER) >= 2100");
        db->exec("DELETE FROM people WHERE CAST(id AS INTEGER) >= 2100");
        // Both benchmarks leave a value in the counter. Null restores the start from which the
        // search has to walk the whole range.
        db->exec("UPDATE system SET nextpeopleid = NULL");
    }
};

// The local static is built at the first call and kept until the program exits, so the database
// handle taken by the floor stays valid across rounds.
Data& data() {
    static Data d;
    return d;
}

void BM_Register_Program(benchmark::State& state) {
    // Builds the data before the loop, so creating the file and its 2,000 users is not counted in
    // the first round.
    data();
    // Answers Ok to whatever message box is passed to the hook, as nobody is there to press a
    // button.
    ui::set_message_box_hook([](const ui::MessageBoxCall&) { return QMessageBox::Ok; });
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's form, closed, is deleted here rather than piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Without this the second round would find 2100 taken, get 2101 and fail the check below.
        data().reset();
        state.ResumeTiming();
        frmperson& f = forms::form<frmperson>();
        f.username->setText("New Person");
        f.fax->setText("555");
        f.txtpop3host->setText("pop");
        f.txtpop3acctname->setText("user");
        f.txtpop3password->setText("pw");
        f.emailname->setText("a@b.c");
        f.close();
        // Ids 100 to 2099 are taken, so 100 + 2000 = 2100 is the first free one. The id is read
        // after close() and before unload(), while f can still be used.
        if (f.new_id() != "2100") state.SkipWithError("wrong id");
        forms::unload(frmperson::form_name());
    }
}

// The form's controls as bare Qt makes them: a plain dialog with the same tabs, line edits,
// labels, frame, check boxes, combo boxes and buttons in the same places, the same eight page
// lengths and the pager services in the list, the same fields filled in.
QDialog* bare_form(sqlite3* db) {
    // Read once, at the first call, which must come after the QApplication is made because the
    // screen belongs to it.
    static const double dpi = QApplication::primaryScreen()->logicalDotsPerInchX();
    // Positions are in twips, 1440 to the inch. At 96 dpi 120 twips give 8 pixels; at 120 dpi 4890
    // twips give 407.5, which the added half turns into 408.
    auto px = [](double twips) { return int(twips * dpi / 1440.0 + 0.5); };
    auto place = [&](QWidget* w, double left, double top, double width, double height) {
        w->setGeometry(px(left), px(top), px(width), px(height));
    };
    auto* d = new QDialog;
    d->setWindowTitle("User Information");
    auto* tabs = new QTabWidget(d);
    place(tabs, 120, 120, 5175, 4215);
    // The pages start without a parent; addTab hands them to the tab widget, so deleting the
    // dialog deletes them too.
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    tabs->addTab(pages[0], "Personal Info");
    tabs->addTab(pages[1], "Email");
    tabs->addTab(pages[2], "Pager");
    // Places a caption and its box on one line. The label sits 45 twips lower than the box and
    // stops 60 short of it: with the default columns its width is 1560 - 120 - 60 = 1380.
    auto row = [&](QWidget* page, const char* caption, QWidget* box, double top, double width,
                   double left = 1560, double label_left = 120) {
        auto* l = new QLabel(caption, page);
        l->setBuddy(box);
        place(l, label_left, top + 45, left - label_left - 60, 255);
        place(box, left, top, width, 315);
    };
    auto edit = [](QWidget* page) { return new QLineEdit(page); };
    QLineEdit* name = edit(pages[0]);
    name->setMaxLength(80);
    row(pages[0], "Name:", name, 240, 3255);
    auto* id = new QLabel(pages[0]);
    id->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row(pages[0], "ID :", id, 600, 975);
    row(pages[0], "Title :", edit(pages[0]), 960, 3255);
    row(pages[0], "Company :", edit(pages[0]), 1320, 3255);
    row(pages[0], "Address :", edit(pages[0]), 1680, 3255);
    row(pages[0], "City State ZIP:", edit(pages[0]), 2040, 3255);
    row(pages[0], "Phone :", edit(pages[0]), 2400, 1695);
    // Shares the line of the phone box, which ends at 1560 + 1695 = 3255, so this label starts at
    // 3360.
    row(pages[0], "Ext.", edit(pages[0]), 2400, 975, 3840, 3360);
    QLineEdit* fax = edit(pages[0]);
    row(pages[0], "FAX :", fax, 2760, 1695);
    QLineEdit* address = edit(pages[1]);
    row(pages[1], "Email address :", address, 360, 3135, 1680);
    auto* frame = new QGroupBox("POP3 Server Information", pages[1]);
    place(frame, 120, 840, 4935, 1695);
    // The frame is the parent here, so the tops and lefts of these three rows count from the
    // frame's corner, not the page's.
    QLineEdit* host = edit(frame);
    row(frame, "Host Name :", host, 360, 3015);
    QLineEdit* account = edit(frame);
    row(frame, "User Name :", account, 720, 3015);
    QLineEdit* password = edit(frame);
    password->setEchoMode(QLineEdit::Password);
    row(frame, "Password :", password, 1080, 3015);
    place(new QCheckBox("Numeric Pager", pages[2]), 120, 240, 2415, 255);
    row(pages[2], "Pager Phone Number : ", edit(pages[2]), 600, 2055, 2880, 360);
    row(pages[2], "Numeric Alert String:", edit(pages[2]), 960, 2055, 2880, 360);
    place(new QCheckBox("Alphanumeric Pager", pages[2]), 120, 1440, 2415, 255);
    auto* lengths = new QComboBox(pages[2]);
    lengths->setEditable(true);
    row(pages[2], "Max Length : ", lengths, 1800, 1095, 2160, 360);
    auto* services = new QComboBox(pages[2]);
    row(pages[2], "Pager Service :", services, 2160, 2775, 2160, 360);
    row(pages[2], "Pager ID :", edit(pages[2]), 2520, 2775, 2160, 360);
    place(new QCheckBox("&Only send eMail originator and subject", pages[2]), 360, 2940, 4095, 255);
    auto* ok = new QPushButton("&OK", d);
    ok->setDefault(true);
    place(ok, 2880, 4440, 1095, 375);
    place(new QPushButton("&Cancel", d), 4080, 4440, 1095, 375);
    d->setFixedSize(px(5415), px(4890));

    lengths->addItems({"60", "80", "140", "160", "240", "480", "1000", "2000"});
    sqlite3_stmt* st = nullptr;
    // The service's ID goes into the item data and its description becomes the visible text.
    sqlite3_prepare_v2(db, "SELECT ID, description FROM pagerservice ORDER BY rowid", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        services->addItem(benchsupport::text_column(st, 1), sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    // Adding items to an empty combo box selects the first, which would leave "60" in the edit
    // field. Both boxes are therefore cleared after they are filled, not before.
    lengths->setEditText(QString());
    services->setCurrentIndex(-1);
    name->setFocus();

    name->setText("New Person");
    fax->setText("555");
    host->setText("pop");
    account->setText("user");
    password->setText("pw");
    address->setText("a@b.c");
    // The caller owns the dialog and must delete it; its controls go with it.
    return d;
}

void BM_Register_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    for (auto _ : state) {
        state.PauseTiming();
        data().reset();
        state.ResumeTiming();
        QDialog* form = bare_form(db);
        sqlite3_stmt* st = nullptr;
        // Run for its cost alone. The value is dropped because reset() has just made it Null, and
        // the search below starts at 100.
        sqlite3_prepare_v2(db, "SELECT nextpeopleid FROM system ORDER BY rowid LIMIT 1", -1, &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
        // Loading the ids into a set replaces a query for each candidate. The walk finds 2,000 ids
        // taken and stops at the 2,001st lookup, with n at 2100.
        QSet<QString> used;
        sqlite3_prepare_v2(db, "SELECT id FROM people", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            used.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        int n = 100;
        while (used.contains(QString::number(n))) ++n;
        const QByteArray id = QByteArray::number(n);
        // The counter has a transaction of its own, so the floor pays for two commits in each
        // round: this one and the one for the rows.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "UPDATE system SET nextpeopleid = ? WHERE rowid = 1", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, n);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO people (id, description, password, tuidescription, "
                               "emailserviceid, fax, pop3hostname, pop3username, pop3password, "
                               "pop3address) VALUES (?, 'New Person', '3861', '639737766', 3, "
                               "'555', 'pop', 'user', 'pw', 'a@b.c')",
                           -1, &st, nullptr);
        // The id is the one bound value here; the other columns are literals that match what was
        // typed into the form or stand in for its defaults.
        sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "INSERT INTO SchInterval (schID, Peopleid, schdname, mon, tue, wed, "
                               "thu, fri, starttime, endtime, startdate, enddate, active, pagersend) "
                               "VALUES (?, ?, ?, -1, -1, -1, -1, -1, '1899-12-30 00:00:00', "
                               "'1899-12-30 23:45:00', '1996-01-01 00:00:00', '1999-12-31 00:00:00', 0, -1)",
                           -1, &st, nullptr);
        // From -1 to 9 makes eleven schedules, "Schedule -1" to "Schedule 9". With the one
        // peoplefilter row below they are the twelve seed rows.
        for (int s = -1; s <= 9; ++s) {
            const QByteArray name = "Schedule " + QByteArray::number(s);
            sqlite3_bind_int(st, 1, s);
            sqlite3_bind_text(st, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            // name ends with each pass while the binding outlives the reset, so SQLite is told to
            // keep its own copy.
            sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            // A statement that has been stepped must be reset before it can be bound again;
            // without this the later rows would not get their values.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "INSERT INTO peoplefilter (peopleid, sender, subjects, allemails) "
                               "VALUES (?, '**ANY EMAIL ORIGINATOR**', 'URGENT', 0)",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The dialog does not have the delete-on-close attribute, so it still exists after this
        // and is deleted below.
        form->close();
        state.PauseTiming();
        // Deleted outside the timing, as the program's form is.
        delete form;
        // The timer has to be running when the loop comes round, since the next round starts by
        // pausing it.
        state.ResumeTiming();
    }
}

// A fixed count gives both sides the same 30 rounds, instead of letting the library choose a count
// for each.
BENCHMARK(BM_Register_Program)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_Register_Floor)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is constructed, which is when Qt chooses its platform.
    // It replaces a value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    register_forms();
    // These strings are the names under which BENCHMARK registers the two functions, so renaming a
    // function means changing them as well.
    benchsupport::RatioReporter reporter(
        "program", "bare Qt+SQLite", {{"register", "BM_Register_Program", "BM_Register_Floor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
