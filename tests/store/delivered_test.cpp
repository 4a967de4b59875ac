#include "store/newuser.h"
#include "store/recordset.h"
#include "store_testing.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>

using storetest::DataDir;
using storetest::error_number;
using storetest::RawFile;

TEST(DeliveredFile, RefusesAnExistingFileAndLeavesItAlone) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/notavo.mdb";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    // Any error number will do here, since 0 means that nothing was thrown.
    EXPECT_NE(error_number([&] { store::create_data_file(path, 100); }), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "precious");

    // The function does not make missing folders; the command-line maker, tested further down,
    // does.
    EXPECT_EQ(error_number([&] { store::create_data_file(dir.path() + "/no/notavo.mdb", 100); }),
              err::InvalidPath);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/no"));
}

TEST(DeliveredFile, ComesWithItsRowsAndIsReadyForTheWriteAheadLog) {
    DataDir data(500);
    RawFile raw(data.path());
    EXPECT_EQ(raw.one("PRAGMA journal_mode"), "wal"); // kept in the file itself

    // Mail systems: ids 1, 2, 3 ... in table order, 3 being internet mail.
    const QStringList ids = raw.column("select id from emailservice order by rowid");
    // At least three rows are needed because the default mail system, checked below, is id 3.
    ASSERT_GE(ids.size(), 3);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ids[i], QString::number(i + 1));
    EXPECT_EQ(raw.one("select type from emailservice where id = 3"), "3");
    EXPECT_EQ(raw.one("select count(*) from emailservice where description = 'Microsoft Exchange' "
                      "and type = 2"),
              "1");
    EXPECT_EQ(raw.one("select count(*) from emailservice where upper(description) like 'EUDORA%'"),
              "1");
    EXPECT_EQ(raw.one("select count(*) from emailservice where type not in (1, 2, 3)"), "0");

    EXPECT_EQ(raw.one("select count(*) from voicetype"), "10");
    EXPECT_GE(raw.one("select count(*) from pagerservice").toInt(), 1);
    EXPECT_EQ(raw.column("select id from msgfiles order by id"), QStringList({"181", "184"}));
    // The table has two rows, so a count of 2 means that both texts hold between 1 and 80
    // characters.
    EXPECT_EQ(raw.one("select count(*) from msgfiles where length(text01) between 1 and 80"), "2");
    EXPECT_EQ(raw.one("select count(*) from people"), "0");

    auto db = data.open();
    Recordset sys(db, "system");
    ASSERT_EQ(sys.count(), 1);
    EXPECT_EQ(sys.field("productno"), QVariant(500));
    for (const char* on : {"sysgofax", "sysgopager", "sysgocallfwd", "sysgoemailfwd", "sysgosch"})
        EXPECT_EQ(sys.field(on), QVariant(true)) << on;
    EXPECT_EQ(sys.field("sysgoschmin"), QVariant(15));
    EXPECT_EQ(sys.text("sysfaxattlist"), ".doc;.txt;");
    // The first number to be given to a new user; none exist yet in this file.
    EXPECT_EQ(sys.field("nextpeopleid"), QVariant(100));
    EXPECT_EQ(sys.text("defPassword"), "3861");
    EXPECT_EQ(sys.field("defemailserviceid"), QVariant(3));
    EXPECT_EQ(sys.field("defvoicetypeid"), QVariant(0));
    EXPECT_EQ(sys.text("sysfaxareacode"), "555");
    EXPECT_FALSE(sys.text("sysphonenumber").isEmpty());
}

TEST(DeliveredFile, UsersComeWithTheirSeedRows) {
    // "012" shows that ids are kept as text: stored as a number it would become 12 and the lookups
    // below would find nothing.
    DataDir data(300, {{"Demo Supervisor", "100", "1234", true}, {"Joy", "012", "4321"}});
    auto db = data.open();
    Recordset joy(db, "select * from people where id = ?", {"012"});
    ASSERT_FALSE(joy.at_end());
    EXPECT_EQ(joy.text("description"), "Joy");
    EXPECT_EQ(joy.text("password"), "4321");
    EXPECT_EQ(joy.field("supervisor"), QVariant(false));
    // The name as typed on a telephone keypad: J is on 5, o on 6 and y on 9.
    EXPECT_EQ(joy.text("tuidescription"), "569");
    EXPECT_EQ(joy.field("emailserviceid"), QVariant(3));
    EXPECT_EQ(joy.field("polling"), QVariant(true));
    for (const char* may : {"faxenable", "faxsendenable", "pagerenable", "pagersendenable",
                            "callsendenable", "emailsendenable"})
        EXPECT_EQ(joy.field(may), QVariant(true)) << may;
    Recordset boss(db, "select * from people where supervisor = ?", {true});
    EXPECT_EQ(boss.count(), 1);
    EXPECT_EQ(boss.text("id"), "100");

    RawFile raw(data.path());
    // One text per user, its parts joined by colons: "012:11:-1:9:15:0:0" is user 012 with 11
    // schedules numbered -1 to 9, a smallest pollmin of 15, and 0 as the largest onhold and
    // pagersend.
    EXPECT_EQ(raw.column("select Peopleid || ':' || count(*) || ':' || min(schID) || ':' || "
                         "max(schID) || ':' || min(pollmin) || ':' || max(onhold) || ':' || "
                         "max(pagersend) from SchInterval group by Peopleid order by Peopleid"),
              QStringList({"012:11:-1:9:15:0:0", "100:11:-1:9:15:0:0"}));
    EXPECT_EQ(raw.column("select peopleid from peoplefilter order by peopleid"),
              QStringList({"012", "100"}));
}

TEST(DeliveredFile, AFailingUserLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/notavo.mdb";
    EXPECT_EQ(error_number([&] {
                  // The second user repeats id 100, so the failure comes when the file and its
                  // first user have already been written.
                  store::create_data_file(path, 100, {{"A", "100", "1"}, {"B", "100", "2"}});
              }),
              err::DuplicateKey);
    // An empty listing also rules out a log file left beside the removed data file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

using storetest::newdata;
using storetest::ToolRun;

TEST(DataFileMaker, TheFileAndTheFoldersItMakesAreTheAccountsOwn) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/demo/data/notavo.mdb";
    ToolRun made = newdata({path, "--product", "100", "--user", "Ann", "101", "0007"});
    ASSERT_EQ(made.code, 0) << made.output.toStdString();
    const auto mode = [](const QString& p) {
        // Zeroed first, so a path that cannot be read gives mode 0 and fails the comparison
        // instead of comparing leftover memory.
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        // Drops the file type bits and keeps the permissions for owner, group and others.
        return st.st_mode & 0777;
    };
    // Reading and writing for the owner alone; the folders below add the execute bit, which is
    // needed to enter them. Both demo and data are made by the run, so both are checked.
    EXPECT_EQ(mode(path), 0600u);
    EXPECT_EQ(mode(dir.path() + "/demo/data"), 0700u);
    EXPECT_EQ(mode(dir.path() + "/demo"), 0700u);
}

TEST(DataFileMaker, MakesTheFolderAndTheFileAndNeverOverwrites) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/demo/data/notavo.mdb";
    // --supervisor applies to the user named before it: Demo Supervisor gets it, Ann does not.
    ToolRun made = newdata({path, "--product", "310", "--user", "Demo Supervisor", "100", "1234",
                            "--supervisor", "--user", "Ann", "101", "0007"});
    ASSERT_EQ(made.code, 0) << made.output.toStdString();
    {
        // The inner block closes this connection before the file's bytes are read for the
        // comparison.
        RawFile raw(path);
        EXPECT_EQ(raw.one("select productno from system"), "310");
        // Id, supervisor and password run together: 100, -1 and 1234 give "100-11234", while 101,
        // 0 and 0007 give "10100007", which also shows that the password's leading zeros survive.
        EXPECT_EQ(raw.column("select id || supervisor || password from people order by id"),
                  QStringList({"100-11234", "10100007"}));
    }
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ToolRun again = newdata({path, "--product", "500"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.output.contains("already exists")) << again.output.toStdString();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

TEST(DataFileMaker, BadArgumentsShowTheUsage) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/notavo.mdb";
    // In order: no arguments, no product, a product without its number, one that is not a number,
    // a user without a password, an id with a letter, a password of five digits, and an unknown
    // option.
    const QStringList cases[] = {
        {},
        {path},
        {path, "--product"},
        {path, "--product", "many"},
        {path, "--product", "100", "--user", "Ann", "101"},
        {path, "--product", "100", "--user", "Ann", "1x1", "1234"},
        {path, "--product", "100", "--user", "Ann", "101", "12345"},
        {path, "--product", "100", "--colour", "red"},
    };
    for (const auto& args : cases) {
        ToolRun run = newdata(args);
        EXPECT_NE(run.code, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.output.contains("usage: notavo-newdata")) << args.join(' ').toStdString();
    }
    // Most cases name a usable path, so this shows that the arguments are checked before the file
    // is made.
    EXPECT_FALSE(QFileInfo::exists(path));
}
