// The Address Book tab's loader and the add dialog's opening over a data file of 2,000 users,
// one of whom owns 5,000 entries while the others own 20,000 more, each against the bare read
// of the same rows and a raw fill of the same list.
#include "bookdata.h"
#include "contacts/outside.h"
#include "personal/setup.h"
#include "platform/forms.h"
#include "collate.h"
#include "ratio_reporter.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

constexpr int user_count = 2000;
constexpr int own_entries = 5000;
constexpr int other_entries = 20000;
// BookData numbers its users from 1000 and gives its first user the first own_entries rows, so
// this id has to stay "1000" for the 5,000-entry checks below to hold.
const QString owner = QStringLiteral("1000");

// Built on the first call and kept until exit, so the 27,000 inserts are paid once and both sides
// of a pair read the same file.
benchsupport::BookData& data() {
    static benchsupport::BookData d(user_count, own_entries, other_entries);
    return d;
}

// The window is made once and reused. The globals are set inside the initializer, ahead of
// forms::form, so that the form finds the file, the user and the open database while it is being
// built.
setup& main_window() {
    static setup* w = [] {
        User::data_path = data().path;
        User::cur_user_id = owner;
        basCommon::app_db = data().db;
        return &forms::form<setup>();
    }();
    return *w;
}

void BM_Loader_Store(benchmark::State& state) {
    setup& w = main_window();
    for (auto _ : state) {
        // The timer's handler is called directly, so a pass measures the load itself and not the
        // wait for a tick.
        w.tmraddressbook_Timer();
        // The window is shared by all passes, so this also proves that a load replaces the list:
        // appending would give 10,000 on the second pass.
        if (w.List1->count() != own_entries) state.SkipWithError("wrong entry count");
    }
}

void BM_Loader_Raw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        h, "SELECT rowid, listname FROM peoplelist WHERE peopleid = ?", -1, &st, nullptr);
    const QByteArray id = owner.toUtf8();
    QListWidget list;
    list.setUniformItemSizes(true);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        QStringList names;
        std::vector<qlonglong> rows;
        while (sqlite3_step(st) == SQLITE_ROW) {
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                       sqlite3_column_bytes(st, 1))
                         .toUpper();
            rows.push_back(sqlite3_column_int64(st, 0));
        }
        sqlite3_reset(st);
        // Sorted by name as the lists sort, each entry with its row id.
        const std::vector<qsizetype> order = benchsupport::collated_order(names);
        QStringList sorted;
        sorted.reserve(names.size());
        for (qsizetype at : order)
            sorted << names[at];
        list.clear();
        list.addItems(sorted);
        for (int i = 0; i < list.count(); ++i)
            list.item(i)->setData(Qt::UserRole, rows[std::size_t(order[std::size_t(i)])]);
        if (list.count() != own_entries) state.SkipWithError("wrong entry count");
    }
    sqlite3_finalize(st);
}

void BM_DialogLoad_Store(benchmark::State& state) {
    // Called for its side effect: it sets the User and basCommon globals before the first dialog
    // is created.
    main_window();
    for (auto _ : state) {
        // The dialog's controls are made before its loading starts.
        state.PauseTiming();
        auto* d = new outside;
        state.ResumeTiming();
        d->Form_Load();
        state.PauseTiming();
        // The check and the delete run with the clock stopped. The box must hold one item for each
        // of the 2,000 users.
        if (d->txtinetname->count() != user_count) state.SkipWithError("wrong user count");
        delete d;
        state.ResumeTiming();
    }
}

void BM_DialogLoad_Raw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT description FROM people ORDER BY rowid", -1, &st, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto* combo = new QComboBox;
        combo->setEditable(true);
        state.ResumeTiming();
        QStringList names;
        while (sqlite3_step(st) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0));
        sqlite3_reset(st);
        combo->addItems(names);
        state.PauseTiming();
        if (combo->count() != user_count) state.SkipWithError("wrong user count");
        delete combo;
        state.ResumeTiming();
    }
    sqlite3_finalize(st);
}

BENCHMARK(BM_Loader_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Loader_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogLoad_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogLoad_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when QApplication is constructed, so this must come first. A platform
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    // Settings that Qt looks up under this directory then come from an empty temporary one instead
    // of the account's own.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "window", "floor",
        {{"Loader", "BM_Loader_Store", "BM_Loader_Raw"},
         {"DialogLoad", "BM_DialogLoad_Store", "BM_DialogLoad_Raw"}});
    return benchsupport::bench_main(argc, argv, reporter, [] { main_window(); });
}
