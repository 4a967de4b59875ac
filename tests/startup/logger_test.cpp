#include "platform/error.h"
#include "platform/program.h"
#include "store/recordset.h"
#include "startup/basCommon.h"
#include "support/fixture.h"
#include "support/session.h"
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <sqlite3.h>

using testsupport::TempInstall;

class LoggerTest : public testsupport::SessionTest {};

TEST_F(LoggerTest, WritesOneRowPerFailureInOrder) {
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    // Stored times have whole seconds: a row written at 10:00:05.7 reads back as 10:00:05, which
    // could lie before the exact start. The second taken off allows for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    // The trailing blank is part of the name and is stored with it.
    Trap trap("titlebox_okbutton_click ");
    bool second_ran = false;
    // The trap swallows the failure, so the following steps still run.
    trap([] { throw AppError(3021, "No current record."); });
    trap([] { throw AppError(3265, "Item not found in this collection."); });
    trap([&] { second_ran = true; });

    EXPECT_TRUE(second_ran);
    EXPECT_EQ(trap.failures(), 2);
    ASSERT_EQ(install.count("select * from zError"), 2);
    EXPECT_EQ(install.scalar("select errFunction from zError order by rowid limit 1").toString(),
              "titlebox_okbutton_click ");
    EXPECT_EQ(install.scalar("select ErrErr from zError order by rowid limit 1").toInt(), 3021);
    EXPECT_EQ(install.scalar("select errError from zError order by rowid desc limit 1").toString(),
              "Item not found in this collection.");
    const auto when = QDateTime::fromString(
        install.scalar("select errdate from zError order by rowid limit 1").toString(),
        "yyyy-MM-dd HH:mm:ss");
    EXPECT_GE(when, before);
    EXPECT_LE(when, QDateTime::currentDateTime().addSecs(1));
}

TEST_F(LoggerTest, SilentTrapSkipsWithoutLogging) {
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    auto trap = Trap::silent();
    bool next_ran = false;
    // The result tells the caller that the step failed, though no row is written.
    EXPECT_FALSE(trap([] { throw AppError(3021, "No current record."); }));
    trap([&] { next_ran = true; });
    EXPECT_TRUE(next_ran);
    EXPECT_EQ(install.count("select * from zError"), 0);
}

TEST_F(LoggerTest, SpeechEngineFailureRow) {
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    log_error("could not initialize TTS ENGINE", 0, "");
    EXPECT_EQ(install.count("select * from zError where errFunction = ? and ErrErr = 0 and "
                            "errError = ''",
                            {"could not initialize TTS ENGINE"}),
              1);
}

TEST_F(LoggerTest, NeverFailsTowardsItsCaller) {
    // No data file open yet: nothing is written and the caller goes on.
    EXPECT_NO_THROW(log_error("dbasedir_form_load ", 3024, "Could not find file."));

    // The table is gone: the row is lost, the caller still goes on.
    TempInstall install;
    // The connection is opened while the table still exists, so it is the later insert that fails.
    basCommon::app_db = Database::open(install.data_path());
    install.exec("drop table zError");
    EXPECT_NO_THROW(log_error("setup_form_load ", 3021, "No current record."));

    // A failure that is not one of ours is logged too.
    install.exec("create table zError (errdate DATETIME, errFunction TEXT, ErrErr SMALLINT, "
                 "errError TEXT)");
    // The table is back by now, so the row can be written. A standard exception supplies its
    // what() text as the message.
    Trap trap("setup_form_load ");
    trap([] { throw std::runtime_error("bad thing"); });
    EXPECT_EQ(install.count("select * from zError where errError = 'bad thing'"), 1);
}

namespace {

// Another program (a second connection) holding the data file's write lock.
class HeldLock {
  public:
    explicit HeldLock(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, without a change having to be made. Other
        // connections then cannot write until the COMMIT.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~HeldLock() { release(); }
    // Can be called twice: the cleared pointer makes the destructor do nothing after an explicit
    // release.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

} // namespace

TEST_F(LoggerTest, UnderALockTheRowWaitsBrieflyAndIsWrittenWithTheNextOne) {
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    HeldLock lock(install.data_path());
    QElapsedTimer waited;
    waited.start();
    log_error("first ", 3218, "Could not update; currently locked.");
    // Well under the stores' own wait: a failed store is not frozen twice.
    EXPECT_LT(waited.elapsed(), basCommon::app_db->busy_timeout() / 2);
    // The row that could not be written is kept in memory.
    EXPECT_EQ(unwritten_error_rows(), 1u);
    lock.release();
    // Releasing the lock writes nothing by itself; the kept row waits for the next call of
    // log_error.
    EXPECT_EQ(install.count("select * from zError"), 0);

    log_error("second ", 3021, "No current record.");
    EXPECT_EQ(unwritten_error_rows(), 0u);
    ASSERT_EQ(install.count("select * from zError"), 2);
    // The kept row is inserted before the new one, so rowid order remains the order of the
    // failures.
    EXPECT_EQ(install.scalar("select errFunction from zError order by rowid limit 1").toString(),
              "first ");
    // The stores' own wait is back as it was.
    EXPECT_EQ(basCommon::app_db->busy_timeout(), 5000);
}

// Rows kept under a lock longer than the logger's wait reach the file without another row
// being logged: after the next store that goes through, or when the program ends.
TEST_F(LoggerTest, RowsKeptUnderALockFollowTheNextGoodStoreOrTheEnd) {
    enum Then { AStoreSucceeds, ARowSetStoreSucceeds, TheProgramEnds };
    for (Then then : {AStoreSucceeds, ARowSetStoreSucceeds, TheProgramEnds}) {
        SCOPED_TRACE(then);
        TempInstall install;
        basCommon::app_db = Database::open(install.data_path());
        program::set_end_hook([] {});
        HeldLock lock(install.data_path());
        log_error("under the lock ", 3218, "Could not update; currently locked.");
        log_error("still under it ", 3218, "Could not update; currently locked.");
        ASSERT_EQ(unwritten_error_rows(), 2u);
        lock.release();
        QCoreApplication::processEvents();
        EXPECT_EQ(unwritten_error_rows(), 2u); // nothing was stored yet
        switch (then) {
        case AStoreSucceeds:
            basCommon::app_db->exec("update system set sysphonenumber = '555-0100'");
            break;
        case ARowSetStoreSucceeds: {
            Recordset rs(basCommon::app_db, "select * from system");
            rs.edit();
            rs.set("sysphonenumber", "555-0101");
            rs.update();
            break;
        }
        case TheProgramEnds:
            program::end_program();
            break;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(unwritten_error_rows(), 0u);
        EXPECT_EQ(install.count("select * from zError"), 2);
        EXPECT_EQ(install.scalar("select errFunction from zError order by rowid limit 1").toString(),
                  "under the lock ");
        basCommon::app_db.reset();
    }
}

// A row logged while a transaction is open is none of the transaction's: it is written once
// the transaction ends, whether it commits or rolls back.
TEST_F(LoggerTest, ARowLoggedInsideATransactionIsWrittenAfterItEnds) {
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        TempInstall install;
        basCommon::app_db = Database::open(install.data_path());
        {
            Transaction tx(*basCommon::app_db);
            basCommon::app_db->exec("update system set sysphonenumber = '555-0102'");
            log_error("inside ", 3022, "Duplicate.");
            EXPECT_EQ(unwritten_error_rows(), 1u);
            EXPECT_EQ(install.count("select * from zError"), 0);
            if (commit) tx.commit();
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(install.count("select * from zError where errFunction = 'inside '"), 1);
        EXPECT_EQ(install.count("select * from system where sysphonenumber = '555-0102'"),
                  commit ? 1 : 0);
        basCommon::app_db.reset();
    }
}

TEST_F(LoggerTest, AStoreWaitingOutALockShowsTheBusyPointerUntilTheLoopRuns) {
    TempInstall install;
    auto db = Database::open(install.data_path());
    // Keeps the wait for the lock short, as the insert below has to run into the timeout.
    db->set_busy_timeout(100);
    HeldLock lock(install.data_path());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_THROW(db->exec("insert into zError (errFunction) values ('x')"), AppError);
    // The pointer outlasts the failed store and is only taken down once events are processed.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    db->set_busy_timeout(5000);
}

TEST_F(LoggerTest, AStoreWaitingOutALockRunsNoWindowEvents) {
    TempInstall install;
    auto db = Database::open(install.data_path());
    db->set_busy_timeout(100);
    HeldLock lock(install.data_path());
    // A handler run inside the wait would read the data file in the middle of this statement
    // (on SQLite its read then makes the waiting write fail at once).
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    EXPECT_THROW(db->exec("insert into zError (errFunction) values ('x')"), AppError);
    EXPECT_FALSE(ran);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    db->set_busy_timeout(5000);
}

TEST_F(LoggerTest, LoggingYieldsToPendingWindowEvents) {
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    bool ran = false;
    // A zero timer fires only when events are processed. Nothing here does that except log_error,
    // so the flag shows that it did.
    QTimer::singleShot(0, [&] { ran = true; });
    log_error("setup_form_load ", 3021, "No current record.");
    EXPECT_TRUE(ran);
}
