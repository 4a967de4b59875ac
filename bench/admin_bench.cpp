// The Administrator Utility with 2,000 users (seed rows, one-time entries, address books and
// call subjects each) against plain prepared SQLite doing the same reads and writes:
// filling the user list, showing a user, deleting a user and refilling the list, one
// keystroke's commit in the POP3 server box, and leaving the name box.
#include "admin/admin.h"
#include "admindata.h"
#include "app/forms_setup.h"
#include "collate.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "ratio_reporter.h"
#include "sqlitetext.h"
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

benchsupport::AdminData& data() {
    static benchsupport::AdminData d;
    return d;
}

admin& window() {
    return benchsupport::admin_window();
}

using benchsupport::text_column;

void bare_fill(QListWidget& list, sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, description FROM people", -1, &st, nullptr);
    list.clear();
    QStringList names, ids;
    while (sqlite3_step(st) == SQLITE_ROW) {
        names << text_column(st, 1).toUpper();
        ids << text_column(st, 0);
    }
    sqlite3_finalize(st);
    // In name order as the lists sort.
    for (qsizetype at : benchsupport::collated_order(names)) {
        auto* item = new QListWidgetItem(names[at]);
        item->setData(Qt::UserRole, ids[at]);
        list.addItem(item);
    }
}

void BM_ListFill_Program(benchmark::State& state) {
    admin& w = window();
    for (auto _ : state) {
        // With signals blocked, clearing and filling cannot set off the work that a change of the
        // current row starts, so only the fill is timed.
        w.userlist->blockSignals(true);
        w.userlist->clear();
        w.AdminCreateList();
        w.userlist->blockSignals(false);
    }
}

void BM_ListFill_Floor(benchmark::State& state) {
    // Builds the data before the loop if nothing has yet, which keeps that cost out of the first
    // pass.
    data();
    QListWidget list;
    list.setUniformItemSizes(true);
    for (auto _ : state) bare_fill(list, data().db->handle());
}

void BM_ShowUser_Program(benchmark::State& state) {
    admin& w = window();
    int row = 0;
    for (auto _ : state) {
        // Selecting a row is what makes the form show its user. The row has to differ from the
        // last one, because setCurrentRow on the current row emits no change.
        w.userlist->setCurrentRow(row);
        // Walks rows 0 to 499 and then starts again at 0, so consecutive passes never select the
        // same row.
        row = (row + 1) % 500;
    }
}

void BM_ShowUser_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    sqlite3_stmt *person = nullptr, *mail = nullptr, *pager = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM people WHERE id = ?", -1, &person, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM emailservice WHERE id = ?", -1, &mail, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM pagerservice WHERE ID = ?", -1, &pager, nullptr);
    QLineEdit boxes[20];
    int i = 0;
    for (auto _ : state) {
        // Ids run from 1000 to 1499, matching the 500 users that the program's side steps through.
        // The array dies at the end of the pass while the binding survives the reset, so the bind
        // asks for a copy.
        const QByteArray id = QByteArray::number(1000 + i);
        i = (i + 1) % 500;
        sqlite3_bind_text(person, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(person) == SQLITE_ROW)
            for (int c = 0; c < 20; ++c) boxes[c].setText(text_column(person, c));
        sqlite3_reset(person);
        // Both service lookups take one id and read one column, so they share a loop. The reset
        // lets the next pass bind them again.
        for (sqlite3_stmt* st : {mail, pager}) {
            sqlite3_bind_int(st, 1, 1);
            if (sqlite3_step(st) == SQLITE_ROW) boxes[0].setText(text_column(st, 1));
            sqlite3_reset(st);
        }
    }
    for (sqlite3_stmt* st : {person, mail, pager}) sqlite3_finalize(st);
}

void BM_DeleteUser_Program(benchmark::State& state) {
    admin& w = window();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass adds the user it will delete, so the table is back at its starting size after
        // each pass and later passes do the same amount of work.
        data().add(data().next++);
        w.userlist->blockSignals(true);
        w.userlist->clear();
        w.AdminCreateList();
        w.userlist->blockSignals(false);
        // In name order "User 2000" follows "User 1999", so the newest user is at the end of the
        // list. Signals are unblocked by now, so the form also shows the user before the clock
        // starts.
        w.userlist->setCurrentRow(w.userlist->count() - 1);
        // Answers any message box with OK, so that a confirmation cannot stop the run waiting for
        // a click.
        ui::set_message_box_hook([](const ui::MessageBoxCall&) { return QMessageBox::Ok; });
        state.ResumeTiming();
        w.delete_user();
    }
}

void BM_DeleteUser_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    QListWidget list;
    list.setUniformItemSizes(true);
    for (auto _ : state) {
        state.PauseTiming();
        // The id is taken before next moves on: with next at 2020 it is 3020, the same id that
        // add(2020) writes one line later.
        const QString id = QString::number(1000 + data().next);
        data().add(data().next++);
        const QByteArray key = id.toUtf8();
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock at the start, and the six deletes then share one
        // commit. The rows that refer to the user go first and the user's own row last.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const char* sql : {"DELETE FROM SchInterval WHERE Peopleid = ?",
                                "DELETE FROM SchOnce WHERE peopleid = ?",
                                "DELETE FROM peoplefilter WHERE peopleid = ?",
                                "DELETE FROM peoplesubject WHERE peopleid = ?",
                                "DELETE FROM peoplelist WHERE peopleid = ?",
                                "DELETE FROM people WHERE id = ?"}) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_finalize(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The refill is inside the timed part, because deleting a user in the program refills its
        // list too.
        bare_fill(list, db);
    }
}

void BM_Keystroke_Program(benchmark::State& state) {
    admin& w = window();
    // Fixes which user the typed text is written to.
    w.userlist->setCurrentRow(0);
    int n = 0;
    // The counter makes each text new. QLineEdit emits no change signal when setText gets the text
    // it already holds, so a repeated value would measure nothing.
    for (auto _ : state) w.txtpop3host->setText(QStringLiteral("pop%1").arg(n++));
}

void BM_Keystroke_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    sqlite3_stmt *update = nullptr, *row = nullptr;
    sqlite3_prepare_v2(db, "UPDATE people SET pop3hostname = ? WHERE rowid = ?", -1, &update, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM people WHERE rowid = ?", -1, &row, nullptr);
    int n = 0;
    for (auto _ : state) {
        const QByteArray text = QStringLiteral("pop%1").arg(n++).toUtf8();
        // Each pass has its own transaction, so one keystroke costs one commit here. The row just
        // written is read back inside it.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(update, 2, 2);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_bind_int(row, 1, 2);
        sqlite3_step(row);
        // The select has stopped on its row, and without a reset it would stay open as a reader
        // past the COMMIT.
        sqlite3_reset(row);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(update);
    sqlite3_finalize(row);
}

// The shown user for the two cases below (the floor writes the same row).
void show_first_numbered(admin& w) {
    // Searches by the id stored with the item, because a row number depends on the names. Ids are
    // unique, so at most one row matches and the loop can run on to the end. If the id is missing,
    // the selection stays as it was.
    for (int i = 0; i < w.userlist->count(); ++i)
        if (w.userlist->item(i)->data(Qt::UserRole).toString() == QLatin1String("1001"))
            w.userlist->setCurrentRow(i);
}

void BM_Extension_Program(benchmark::State& state) {
    admin& w = window();
    show_first_numbered(w);
    int n = 0;
    for (auto _ : state) {
        // The remainder is taken before the sum, so the values run from 5000 to 5999 and wrap,
        // always four digits. The user ids made here start at 1000 and stay well below that range.
        w.extension->setText(QString::number(5000 + n++ % 1000));
        // The handler is called directly, because setting the text does not move the focus.
        w.extension_LostFocus();
    }
}

void BM_Extension_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    sqlite3_stmt *update = nullptr, *row = nullptr, *count = nullptr;
    sqlite3_prepare_v2(db, "UPDATE people SET ext = ? WHERE id = ?", -1, &update, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM people WHERE id = ?", -1, &row, nullptr);
    sqlite3_prepare_v2(db, "SELECT count(*) FROM people WHERE ext = ?", -1, &count, nullptr);
    QLineEdit box;
    int n = 0;
    for (auto _ : state) {
        // Runs from 6000 to 6999, apart from the program's 5000 to 5999, so the count below does
        // not meet values left by the other benchmark.
        const QByteArray text = QByteArray::number(6000 + n++ % 1000);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        // A string literal lives as long as the program, so SQLite may keep the pointer. The
        // length 4 leaves out the terminator.
        sqlite3_bind_text(update, 2, "1001", 4, SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_bind_text(row, 1, "1001", 4, SQLITE_STATIC);
        if (sqlite3_step(row) == SQLITE_ROW) box.setText(text_column(row, 0));
        sqlite3_reset(row);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // Counts the users holding the extension after the commit, so the user just written is
        // among them.
        sqlite3_bind_text(count, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(count);
        // The column has to be read before the reset, which ends the current row. DoNotOptimize
        // keeps the otherwise unused result alive.
        benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
        sqlite3_reset(count);
    }
    for (sqlite3_stmt* st : {update, row, count}) sqlite3_finalize(st);
}

void BM_NameBox_Program(benchmark::State& state) {
    admin& w = window();
    show_first_numbered(w);
    int n = 0;
    for (auto _ : state) {
        // The new names keep the user in place: "User 0000 5" sorts after "User 0000" and before
        // "User 0002", so the list is refilled in the same order on every pass.
        w.username->setText(QStringLiteral("User 0000 %1").arg(n++));
        w.username_LostFocus();
    }
}

void BM_NameBox_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    sqlite3_stmt *update = nullptr, *row = nullptr, *names = nullptr;
    sqlite3_prepare_v2(db, "UPDATE people SET description = ? WHERE id = ?", -1, &update, nullptr);
    sqlite3_prepare_v2(db, "SELECT * FROM people WHERE id = ?", -1, &row, nullptr);
    sqlite3_prepare_v2(db, "SELECT description FROM people WHERE description IS NOT NULL", -1,
                       &names, nullptr);
    QListWidget list;
    list.setUniformItemSizes(true);
    QLineEdit box;
    int n = 0;
    for (auto _ : state) {
        // "User 0001 5" also sorts between "User 0000" and "User 0002", so this side leaves the
        // order alone as well.
        const QString name = QStringLiteral("User 0001 %1").arg(n++);
        const QByteArray text = name.toUtf8();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, "1001", 4, SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_bind_text(row, 1, "1001", 4, SQLITE_STATIC);
        if (sqlite3_step(row) == SQLITE_ROW) box.setText(text_column(row, 0));
        sqlite3_reset(row);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The names compared without regard to case, as the program's count does.
        int same = 0;
        // Reads every name on each pass, since the comparison is done in Qt and not by SQLite. The
        // row just renamed matches itself, so the count is at least 1.
        while (sqlite3_step(names) == SQLITE_ROW)
            if (text_column(names, 0).compare(name, Qt::CaseInsensitive) == 0) ++same;
        sqlite3_reset(names);
        benchmark::DoNotOptimize(same);
        // A changed name can change the sort, so the whole list is rebuilt as part of the timed
        // work.
        bare_fill(list, db);
    }
    for (sqlite3_stmt* st : {update, row, names}) sqlite3_finalize(st);
}

BENCHMARK(BM_ListFill_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFill_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowUser_Program)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowUser_Floor)->Unit(benchmark::kMicrosecond);
// The count is fixed because a pass has a costly untimed part, adding a user and, on the program's
// side, refilling the list, which an automatic count based on the timed part would repeat many
// times over.
BENCHMARK(BM_DeleteUser_Program)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DeleteUser_Floor)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Keystroke_Program)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Extension_Program)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Extension_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameBox_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameBox_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    register_forms();
    // The pairs refer to the benchmarks by name, so a renamed function has to be changed here as
    // well.
    benchsupport::RatioReporter reporter(
        "program", "plain SQLite",
        {{"list fill", "BM_ListFill_Program", "BM_ListFill_Floor"},
         {"show a user", "BM_ShowUser_Program", "BM_ShowUser_Floor"},
         {"delete + fill", "BM_DeleteUser_Program", "BM_DeleteUser_Floor"},
         {"keystroke", "BM_Keystroke_Program", "BM_Keystroke_Floor"},
         {"extension rule", "BM_Extension_Program", "BM_Extension_Floor"},
         {"name box", "BM_NameBox_Program", "BM_NameBox_Floor"}});
    // The callback builds the data, which also sets the globals that window() relies on.
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
