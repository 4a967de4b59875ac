// Filling the wizard's originator list (its loader, run on the page) against the floor: the
// same four selects in plain prepared SQLite, the entries deduplicated through a set and added
// to a bare combo box. The data: 1,000 users with an internet address, 10,000 address-book
// entries of the user, 500 local originator names and 50 filter rows of the user.
#include "platform/forms.h"
#include "ratio_reporter.h"
#include "sqlitetext.h"
#include "startup/User.h"
#include "store/database.h"
#include "store/delivered.h"
#include "wizard/wizard3.h"
#include <QApplication>
#include <QComboBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

const QString me = QStringLiteral("1000");
// The filter rows' senders (half of them addresses of the book, which the book then does not
// add again), every internet address, the rest of the book, the local names and "any".
constexpr int expected_entries = 50 + 1000 + (10000 - 25) + 500 + 1;

struct Data {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> db;

    Data() {
        path = dir.path() + "/notavo.mdb";
        store::create_data_file(path, 100);
        db = Database::open(path);
        Transaction tx(*db);
        for (int i = 0; i < 1000; ++i)
            db->exec("INSERT INTO people (id, description, pop3address) VALUES (?, ?, ?)",
                     {QString::number(1000 + i), QStringLiteral("User %1").arg(i),
                      QStringLiteral("user%1@example.com").arg(i)});
        for (int i = 0; i < 10000; ++i)
            db->exec("INSERT INTO peoplelist (peopleid, listnumber, listname, emailaddress) "
                     "VALUES (?, ?, ?, ?)",
                     {me, i, QStringLiteral("Entry %1").arg(i),
                      QStringLiteral("Book%1@Example.com").arg(i)});
        for (int i = 0; i < 500; ++i)
            db->exec("INSERT INTO emailusers (description) VALUES (?)",
                     {QStringLiteral("local %1").arg(i)});
        for (int i = 0; i < 50; ++i)
            db->exec("INSERT INTO peoplefilter (peopleid, sender, allemails) VALUES (?, ?, -1)",
                     {me, i % 2 ? QStringLiteral("book%1@example.com").arg(i)
                                : QStringLiteral("sender%1@example.com").arg(i)});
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

void BM_Originators_Program(benchmark::State& state) {
    data();
    for (auto _ : state) {
        // The loader alone: making and dropping the page is not part of it.
        state.PauseTiming();
        wizard3& page = forms::form<wizard3>();
        page.listtimer->stop();
        state.ResumeTiming();
        page.listtimer_Timer();
        state.PauseTiming();
        if (page.emaillist->count() != expected_entries) state.SkipWithError("not filled");
        forms::unload(wizard3::form_name());
        state.ResumeTiming();
    }
}

void BM_Originators_Floor(benchmark::State& state) {
    sqlite3* db = data().db->handle();
    const char* queries[] = {
        "SELECT sender FROM peoplefilter WHERE peopleid = ? ORDER BY id",
        "SELECT pop3address FROM people",
        "SELECT emailaddress FROM peoplelist WHERE peopleid = ? ORDER BY listnumber",
        "SELECT description FROM emailusers",
    };
    sqlite3_stmt* stmts[4] = {};
    for (int i = 0; i < 4; ++i)
        sqlite3_prepare_v2(db, queries[i], -1, &stmts[i], nullptr);
    const QByteArray owner = me.toUtf8();
    for (auto _ : state) {
        QComboBox combo;
        QStringList entries;
        QSet<QString> seen;
        for (int i = 0; i < 4; ++i) {
            if (i == 0 || i == 2)
                sqlite3_bind_text(stmts[i], 1, owner.constData(), int(owner.size()), SQLITE_STATIC);
            while (sqlite3_step(stmts[i]) == SQLITE_ROW) {
                const QString entry = text_column(stmts[i], 0).toUpper();
                if (entry.isEmpty() || (i > 0 && seen.contains(entry))) continue;
                seen.insert(entry);
                entries.append(entry);
            }
            sqlite3_reset(stmts[i]);
        }
        entries.append("**ANY EMAIL ORIGINATOR**");
        combo.addItems(entries);
        if (combo.count() != expected_entries) state.SkipWithError("not filled");
    }
    for (sqlite3_stmt* s : stmts)
        sqlite3_finalize(s);
}

BENCHMARK(BM_Originators_Program)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Originators_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "wizard3", "plain sqlite",
        {{"Originators", "BM_Originators_Program", "BM_Originators_Floor"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { data(); });
}
