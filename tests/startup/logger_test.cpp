#include "platform/error.h"
#include "startup/basCommon.h"
#include "support/fixture.h"
#include "support/session.h"
#include <QDateTime>

using testsupport::TempInstall;

class LoggerTest : public testsupport::SessionTest {};

TEST_F(LoggerTest, WritesOneRowPerFailureInOrder) {
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    Trap trap("titlebox_okbutton_click ");
    bool second_ran = false;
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
    basCommon::app_db = Database::open(install.data_path());
    install.exec("drop table zError");
    EXPECT_NO_THROW(log_error("setup_form_load ", 3021, "No current record."));

    // A failure that is not one of ours is logged too.
    install.exec("create table zError (errdate DATETIME, errFunction TEXT, ErrErr SMALLINT, "
                 "errError TEXT)");
    Trap trap("setup_form_load ");
    trap([] { throw std::runtime_error("bad thing"); });
    EXPECT_EQ(install.count("select * from zError where errError = 'bad thing'"), 1);
}
