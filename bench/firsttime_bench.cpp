// The first-time user form with 2,000 users (ids 100 to 2099) and a Null counter, so the ID
// search walks from 100: opening and completing the form against plain prepared SQLite doing
// the same reads and writes (the ids read once, the counter written, the row and its twelve
// seed rows in one transaction).
#include "admin/frmperson.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/forms_setup.h"
#include "store/database.h"
#include "store/delivered.h"
#include "ratio_reporter.h"
#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Holds the file, the open database and the way back to the starting state that both benchmarks
// use before each pass.
struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;
    Data() {
        // The data folder has to exist before the file can be created in it.
        QDir(dir.path()).mkpath("data");
        path = dir.path() + "/data/notavo.mdb";
        store::create_data_file(path, 500);
        db = Database::open(path);
        Transaction tx(*db);
        // The ids 100 to 2099 leave no gap, so a search from 100 passes over 2,000 taken ids and
        // stops at 2100.
        for (int i = 100; i < 2100; ++i)
            db->exec("INSERT INTO people (id, description) VALUES (?, ?)",
                     {QString::number(i), QStringLiteral("User %1").arg(i)});
        tx.commit();
        User::data_path = path;
        User::edition = "qira";
        basCommon::app_db = db;
    }
    // Back to 2,000 users and a Null counter.
    void reset() {
        // Ids are compared as numbers because text order would differ: '900' is greater than
        // '2100' as text, so a plain text comparison would also delete users that should stay. The
        // rows that refer to a person go before the person.
        db->exec("DELETE FROM SchInterval WHERE CAST(Peopleid AS INTEGER) >= 2100");
        db->exec("DELETE FROM peoplefilter WHERE CAST(peopleid AS INTEGER) >= 2100");
        db->exec("DELETE FROM people WHERE CAST(id AS INTEGER) >= 2100");
        // An empty counter makes the next registration search from the beginning again. Left at
        // its last value, it could give later passes a shorter search than the first.
        db->exec("UPDATE system SET nextpeopleid = NULL");
    }
};

Data& data() {
    static Data d;
    return d;
}

void BM_Register_Program(benchmark::State& state) {
    data();
    // Any message box the form opens is answered with OK at once, so the run never waits for a
    // click.
    ui::set_message_box_hook([](const ui::MessageBoxCall&) { return QMessageBox::Ok; });
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's form, closed, is deleted here rather than piling up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Removes the person added by the last pass, so that each pass starts with the same 2,000
        // users and arrives at the same id.
        data().reset();
        state.ResumeTiming();
        // The timed part covers the whole life of the form: making it, filling its boxes, closing
        // it, which completes the registration, and unloading it.
        frmperson& f = forms::form<frmperson>();
        f.username->setText("New Person");
        f.fax->setText("555");
        f.txtpop3host->setText("pop");
        f.txtpop3acctname->setText("user");
        f.txtpop3password->setText("pw");
        f.emailname->setText("a@b.c");
        f.close();
        // The id is read after close(), so the form must still exist at this point, and unload
        // comes last. Any other id would mean that the reset or the search went wrong.
        if (f.new_id() != "2100") state.SkipWithError("wrong id");
        forms::unload(frmperson::form_name());
    }
}

void BM_Register_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    for (auto _ : state) {
        state.PauseTiming();
        data().reset();
        state.ResumeTiming();
        // One variable serves the statements in turn, so each is finalized before the next is
        // prepared.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT nextpeopleid FROM system ORDER BY rowid LIMIT 1", -1, &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
        // The ids are read once into a set, so each step of the search is a lookup in memory and
        // not a query.
        QSet<QString> used;
        sqlite3_prepare_v2(db, "SELECT id FROM people", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            used.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        // Counts up from 100 while the id is taken. With 100 to 2099 in the set it stops at 2100,
        // the id the program's side is checked against.
        int n = 100;
        while (used.contains(QString::number(n))) ++n;
        const QByteArray id = QByteArray::number(n);
        // The counter is committed on its own before the person is written, so a registration
        // costs two commits here.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "UPDATE system SET nextpeopleid = ? WHERE rowid = 1", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, n);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The person, the schedules and the filter row share this second transaction, so they are
        // stored together or not at all.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO people (id, description, password, tuidescription, "
                               "emailserviceid, fax, pop3hostname, pop3username, pop3password, "
                               "pop3address) VALUES (?, 'New Person', '3861', '639737766', 3, "
                               "'555', 'pop', 'user', 'pw', 'a@b.c')",
                           -1, &st, nullptr);
        // The id is the only bound value. The rest of the row is fixed text in the statement.
        sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "INSERT INTO SchInterval (schID, Peopleid, schdname, mon, tue, wed, "
                               "thu, fri, starttime, endtime, startdate, enddate, active, pagersend) "
                               "VALUES (?, ?, ?, -1, -1, -1, -1, -1, '1899-12-30 00:00:00', "
                               "'1899-12-30 23:45:00', '1996-01-01 00:00:00', '1999-12-31 00:00:00', 0, -1)",
                           -1, &st, nullptr);
        // Runs from -1 to 9 inclusive, which makes 11 schedules. With the filter row below that
        // gives the twelve seed rows.
        for (int s = -1; s <= 9; ++s) {
            const QByteArray name = "Schedule " + QByteArray::number(s);
            sqlite3_bind_int(st, 1, s);
            sqlite3_bind_text(st, 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            // The name is rebuilt on each turn, so SQLite is asked to copy it.
            sqlite3_bind_text(st, 3, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            // The statement is prepared once for all the schedules and has to be reset before the
            // next one can be bound.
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
    }
}

// A fixed number of passes, because each one also does untimed work: the reset runs three deletes
// and an update that the clock does not see.
BENCHMARK(BM_Register_Program)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_Register_Floor)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs once QApplication exists and before a benchmark asks for the form.
    register_forms();
    benchsupport::RatioReporter reporter(
        "program", "plain SQLite", {{"register", "BM_Register_Program", "BM_Register_Floor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
