// The VavOridiza composer's loading over a data file of 2,000 users, 5,000 address-book entries
// of the sender and 100 call subjects, against plain prepared selects, the book's entries and
// the subjects sorted by name as the lists sort, and a raw fill of the same two lists.
#include "bookdata.h"
#include "contacts/unimsg.h"
#include "platform/forms.h"
#include "collate.h"
#include "ratio_reporter.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "store/delivered.h"
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// The composer offers users and address-book entries in one box, so the checks below expect 2,000
// + 5,000 = 7,000 recipients.
constexpr int user_count = 2000;
constexpr int entry_count = 5000;
constexpr int subject_count = 100;
// Must equal the id BookData gives its first user, or the entries would belong to somebody else.
const QString sender = QStringLiteral("1000");

// The sender (the first user) owns the entries and the call subjects.
struct Data : benchsupport::BookData {
    // The base constructor has opened the file and committed its own rows before this body starts
    // its transaction. With no other entries asked for, all 5,000 go to the sender.
    Data() : BookData(user_count, entry_count, 0) {
        Transaction tx(*db);
        // 37 and 100 share no factor, so i * 37 % 100 yields each number from 0 to 99 once and out
        // of order: 0, 37, 74, 11. The sort by subject therefore has work to do and meets no
        // duplicates.
        for (int i = 0; i < subject_count; ++i)
            db->exec(
                "INSERT INTO peoplesubject (peopleid, subject, listnumber) VALUES (?, ?, ?)",
                {sender, QStringLiteral("subject %1").arg((i * 37) % 100), QString::number(i)});
        tx.commit();
    }
};

Data& data() {
    static Data d;
    return d;
}

void BM_ComposerLoad_Store(benchmark::State& state) {
    for (auto _ : state) {
        // The window's controls are made before its loading starts.
        state.PauseTiming();
        auto* w = new unimsg;
        state.ResumeTiming();
        w->Form_Load();
        state.PauseTiming();
        // An exact total catches rows that are missing as well as rows loaded twice.
        if (w->combopeople->count() != user_count + entry_count)
            state.SkipWithError("wrong recipient count");
        delete w;
        state.ResumeTiming();
    }
}

// Runs a prepared select to its end and returns its first column. An empty id means the statement
// has no parameter, as with the list of users. The bound bytes are not copied, so the caller's
// array has to live until the rows are read. The reset leaves the statement ready for the next
// pass.
QStringList column(sqlite3_stmt* st, const QByteArray& id) {
    if (!id.isEmpty()) sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_STATIC);
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                 sqlite3_column_bytes(st, 0));
    sqlite3_reset(st);
    return out;
}

void BM_ComposerLoad_Raw(benchmark::State& state) {
    sqlite3* h = data().db->handle();
    sqlite3_stmt* book = nullptr;
    sqlite3_stmt* people = nullptr;
    sqlite3_stmt* subjects = nullptr;
    sqlite3_prepare_v2(h, "SELECT listname FROM peoplelist WHERE peopleid = ?", -1, &book,
                       nullptr);
    sqlite3_prepare_v2(h, "SELECT description FROM people ORDER BY rowid", -1, &people, nullptr);
    sqlite3_prepare_v2(h, "SELECT subject FROM peoplesubject WHERE peopleid = ?", -1, &subjects,
                       nullptr);
    const QByteArray id = sender.toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        auto* recipients = new QComboBox;
        auto* topics = new QComboBox;
        state.ResumeTiming();
        // The book's entries and the subjects sorted by name as the lists sort.
        QStringList lines;
        for (const QString& name : benchsupport::collated(column(book, id)))
            lines << name + QStringLiteral(" (address book)");
        recipients->addItems(lines + column(people, {}));
        topics->addItems(benchsupport::collated(column(subjects, id)));
        state.PauseTiming();
        if (recipients->count() != user_count + entry_count)
            state.SkipWithError("wrong recipient count");
        delete recipients;
        delete topics;
        state.ResumeTiming();
    }
    sqlite3_finalize(book);
    sqlite3_finalize(people);
    sqlite3_finalize(subjects);
}

BENCHMARK(BM_ComposerLoad_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposerLoad_Raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    // Points the configuration directory at a temporary one, before QApplication exists, so that
    // stored settings do not influence the run.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    benchsupport::RatioReporter reporter(
        "window", "floor", {{"ComposerLoad", "BM_ComposerLoad_Store", "BM_ComposerLoad_Raw"}});
    return benchsupport::bench_main(argc, argv, reporter, [] {
        // The first call to data() builds the file. These globals have to be set before a unimsg
        // is created and loaded, and the composer benchmark does not set them itself.
        User::data_path = data().path;
        User::cur_user_id = sender;
        basCommon::app_db = data().db;
    });
}
