#include "store/recordset.h"
#include "store_testing.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <thread>

using storetest::DataDir;
using storetest::error_number;
using storetest::OtherWriter;
using storetest::RawFile;

STORE_ENGINES(DatabaseOpen);

TEST(DatabaseFile, RefusesWhatIsNotAnExistingDataFileAndCreatesNothing) {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile text(folder + "/notes.mdb");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is not a database, just some words long enough to fill a header page.");
    text.close();
    QFile empty(folder + "/empty.mdb");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    struct Case {
        QString path;
        int number;
        QString text;
    };
    const Case cases[] = {
        {"", err::InvalidPath, "'' isn't a valid path."},
        {folder, err::InvalidPath, "'" + folder + "' isn't a valid path."},
        {folder + "/", err::InvalidPath, "'" + folder + "/' isn't a valid path."},
        {folder + "/nofolder/notavo.mdb", err::InvalidPath,
         "'" + folder + "/nofolder/notavo.mdb' isn't a valid path."},
        {folder + "/notavo.mdb", err::FileNotFound,
         "Could not find file '" + folder + "/notavo.mdb'."},
        {folder + "/notes.mdb", err::Unrecognized, ""},
        {folder + "/empty.mdb", err::Unrecognized, ""},
    };
    for (const auto& c : cases) {
        QString message;
        EXPECT_EQ(error_number([&] { Database::open(c.path); }, &message), c.number)
            << c.path.toStdString();
        if (!c.text.isEmpty())
            EXPECT_EQ(message, c.text);
        else
            EXPECT_TRUE(message.contains(c.path)) << message.toStdString(); // names the file
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"empty.mdb", "notes.mdb"}));
    EXPECT_EQ(QFileInfo(folder + "/empty.mdb").size(), 0);
}

TEST(DatabaseFile, SharesOneConnectionPerFileWhileOneIsAlive) {
    DataDir data;
    auto first = data.open();
    auto again = Database::open(data.folder() + "/./notavo.mdb");
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(first->handle(), again->handle());

    // A file made anew at the same path is another file.
    first.reset();
    again.reset();
    auto old = data.open();
    QFile::remove(data.path());
    QFile::remove(data.path() + "-wal");
    QFile::remove(data.path() + "-shm");
    store::create_data_file(data.path(), 300);
    auto fresh = data.open();
    EXPECT_NE(fresh.get(), old.get());
    EXPECT_EQ(fresh->scalar("select productno from system").toInt(), 300);
}

TEST(DatabaseFile, UsesWriteAheadLogWithFullSync) {
    DataDir data;
    auto db = data.open();
    EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(db->scalar("PRAGMA synchronous").toInt(), 2);
}

TEST_P(DatabaseOpen, SharesOneConnectionPerPathWhileOneIsAlive) {
    DataDir data;
    auto first = data.open();
    EXPECT_EQ(Database::open(data.path()).get(), first.get());
    const std::weak_ptr<Database> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(data.open()->scalar("select productno from system").toInt(), 100);
}

TEST_P(DatabaseOpen, WaitsForAShortLockOfAnotherWriter) {
    DataDir data;
    auto db = data.open();
    OtherWriter server(data.path());
    ASSERT_TRUE(server.begin());
    server.exec("INSERT INTO emailusers (description) VALUES ('SERVER')");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.commit();
    });
    EXPECT_NO_THROW({
        Transaction tx(*db);
        db->exec("INSERT INTO emailusers (description) VALUES (?)", {"PROGRAM"});
        tx.commit();
    });
    release.join();
    EXPECT_EQ(db->scalar("select count(*) from emailusers").toInt(), 2);
}

STORE_ENGINES(DatabaseErrors);

TEST_P(DatabaseErrors, MapSqliteFailuresToTheirNumbers) {
    DataDir data({{"Ann", "100", "1234"}});
    auto db = data.open();
    EXPECT_EQ(error_number([&] {
                  db->exec("INSERT INTO people (id, password) VALUES (?, ?)", {"100", "1"});
              }),
              err::DuplicateKey);
    EXPECT_EQ(error_number([&] { db->exec("select * from nosuchtable"); }), err::General);

    OtherWriter server(data.path());
    ASSERT_TRUE(server.begin());
    server.exec("DELETE FROM people");
    db->set_busy_timeout(50);
    EXPECT_EQ(error_number([&] { db->exec("DELETE FROM people"); }), err::Locked);
    EXPECT_EQ(error_number([&] { Transaction tx(*db); }), err::Locked);
    EXPECT_FALSE(db->in_transaction());
    server.rollback();
    EXPECT_EQ(db->scalar("select count(*) from people").toInt(), 1);
}

TEST_P(DatabaseErrors, TextsNeverCarryBoundValues) {
    DataDir data({{"Ann", "100", "1234"}});
    auto db = data.open();
    const QString secret = "pw-7731-secret";
    QString message;
    error_number(
        [&] {
            db->exec("INSERT INTO people (id, pop3password) VALUES (?, ?)", {"100", secret});
        },
        &message);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.contains(secret)) << message.toStdString();

    Recordset rs(db, "people");
    rs.edit();
    error_number([&] { rs.set("voicespeed", secret); }, &message);
    EXPECT_EQ(message, "Data type conversion error.");
}

STORE_ENGINES(DatabaseTransactions);

TEST_P(DatabaseTransactions, RollBackUnlessCommittedAndNestAsSavepoints) {
    DataDir data;
    auto db = data.open();
    auto users = [&] { return db->scalar("select count(*) from emailusers").toInt(); };
    {
        Transaction tx(*db);
        db->exec("INSERT INTO emailusers (description) VALUES ('A')");
    }
    EXPECT_EQ(users(), 0);
    EXPECT_FALSE(db->in_transaction());
    {
        Transaction outer(*db);
        db->exec("INSERT INTO emailusers (description) VALUES ('B')");
        {
            Transaction inner(*db);
            db->exec("INSERT INTO emailusers (description) VALUES ('C')");
        }
        {
            Transaction inner(*db);
            db->exec("INSERT INTO emailusers (description) VALUES ('D')");
            inner.commit();
        }
        outer.commit();
    }
    RawFile raw(data.path());
    EXPECT_EQ(raw.column("select description from emailusers order by description"),
              QStringList({"B", "D"}));
}

// As on SQLite, a statement that fails inside a transaction leaves what the transaction wrote
// before it and lets it go on.
TEST_P(DatabaseTransactions, AFailedStatementLeavesTheRestOfTheTransaction) {
    DataDir data({{"Ann", "100", "1234"}});
    auto db = data.open();
    {
        Transaction tx(*db);
        db->exec("INSERT INTO emailusers (description) VALUES ('A')");
        EXPECT_EQ(error_number([&] { db->exec("INSERT INTO people (id) VALUES (?)", {"100"}); }),
                  err::DuplicateKey);
        EXPECT_EQ(error_number([&] { db->exec("select nosuchcolumn from people"); }), err::General);
        db->exec("INSERT INTO emailusers (description) VALUES ('B')");
        tx.commit();
    }
    RawFile raw(data.path());
    EXPECT_EQ(raw.column("select description from emailusers order by description"),
              QStringList({"A", "B"}));
}

TEST_P(DatabaseTransactions, BeginTakesTheWriteLockAtOnce) {
    DataDir data;
    auto db = data.open();
    db->begin();
    OtherWriter server(data.path());
    EXPECT_FALSE(server.begin(0));
    db->rollback();
    EXPECT_TRUE(server.begin(0));
    server.rollback();
}

STORE_ENGINES(DatabaseStatements);

TEST_P(DatabaseStatements, APreparedStatementIsReusedOnceGivenBack) {
    DataDir data;
    auto db = data.open();
    const QString sql = "select * from people where id = ?";
    auto* first = db->acquire(sql);
    auto* second = db->acquire(sql); // the first is still in use
    EXPECT_NE(first, second);
    db->release(first);
    db->release(second);
    auto* again = db->acquire(sql);
    EXPECT_TRUE(again == first || again == second);
    db->release(again);
}

TEST_P(DatabaseStatements, BoundValuesTakeTheStoredForms) {
    DataDir data({{"Ann", "100", "1234", true}});
    auto db = data.open();
    // A date, a time, a yes/no and a number of digits compare with what the layer stored.
    EXPECT_EQ(
        db->scalar("select count(*) from SchInterval where startdate = ?", {QDate(1996, 1, 1)})
            .toInt(),
        11);
    EXPECT_EQ(
        db->scalar("select count(*) from SchInterval where endtime = ?", {QTime(23, 45)}).toInt(),
        11);
    EXPECT_EQ(db->scalar("select count(*) from people where supervisor = ?", {true}).toInt(), 1);
    EXPECT_EQ(db->scalar("select count(*) from people where id = ?", {100}).toInt(), 1);
    EXPECT_FALSE(db->scalar("select id from people where id = ?", {"nobody"}).isValid());
    // An empty text is a text, not Null.
    db->exec("UPDATE people SET company = ?", {QString()});
    EXPECT_EQ(db->scalar("select count(*) from people where company = ''").toInt(), 1);
    db->exec("UPDATE people SET company = ?", {QVariant()});
    EXPECT_EQ(db->scalar("select count(*) from people where company is null").toInt(), 1);
}
