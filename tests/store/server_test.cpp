// What only a database server has: reaching it, losing the connection, making its schema with
// the data-file maker and moving a data file there.
#include "store/delivered.h"
#include "store/people.h"
#include "store/recordset.h"
#include "store_testing.h"
#include "support/pgserver.h"
#include <chrono>
#include <thread>

using storetest::DataDir;
using storetest::error_number;
using storetest::newdata;
using storetest::RawFile;
using storetest::ToolRun;
using testsupport::PgServer;

namespace {

// The number an AppError carries once the server has gone away. Tests compare it exactly, while
// the text below is compared only as a beginning, because more detail may follow it.
constexpr int err_connection_lost = 3151;
const QString lost_text = QStringLiteral("The connection to the database server was lost.");

// Asks the server directly and not through the store, so it also works on a database that
// Database::open refuses. The count comes back as text, hence the comparisons with "0".
QString public_tables(PgServer& server, const QString& db) {
    return server.scalar(db, "SELECT count(*) FROM pg_tables WHERE schemaname = 'public'");
}

} // namespace

// Three ways to fail, each with the password in the connection string: no server at the host, no
// such database, no such role. All must end in the same error number, with a text that helps the
// user find the wrong setting.
TEST(ServerOpen, AServerNotReachedOrRefusingIsToldByNameNeverWithThePassword) {
    PgServer& server = PgServer::shared();
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    // Gives last_database() a real name for the third case, where only the role may be wrong.
    server.create_database();
    // libpq takes a host that is an absolute path as the folder of a Unix socket. An empty folder
    // holds no socket, so the connection fails at once without touching the network.
    QTemporaryDir nowhere;
    const QString secret = QStringLiteral("sekrit-7731");
    struct Case {
        QString conninfo;
        QString database;
    };
    const Case cases[] = {
        {"host=" + nowhere.path() + " dbname=office user=postgres password=" + secret, "office"},
        {server.conninfo("nosuchdb") + " password=" + secret, "nosuchdb"},
        {server.conninfo(server.last_database(), "nosuchrole") + " password=" + secret,
         server.last_database()},
    };
    for (const auto& c : cases) {
        QString text;
        EXPECT_EQ(error_number([&] { Database::open(store::server_path(c.conninfo)); }, &text),
                  err::CouldNotOpen)
            << text.toStdString();
        EXPECT_TRUE(text.contains("'" + c.database + "'")) << text.toStdString();
        EXPECT_TRUE(text.contains(store::server_host(c.conninfo))) << text.toStdString();
        EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }
    // The path itself still carries the password, so redacted() must remove it before the path is
    // shown.
    EXPECT_FALSE(store::redacted(store::server_path(cases[0].conninfo)).contains(secret));
}

TEST(ServerOpen, ADatabaseWithoutTheTablesIsNoDataFileAndGetsNone) {
    PgServer& server = PgServer::shared();
    const QString conninfo = testsupport::fresh_pg_database();
    ASSERT_FALSE(conninfo.isEmpty());
    // The connection succeeds here, so the error is Unrecognized and not CouldNotOpen.
    EXPECT_EQ(error_number([&] { Database::open(store::server_path(conninfo)); }),
              err::Unrecognized);
    // Opening must not make the tables it failed to find; that is left to create_server_database()
    // and the data-file maker.
    EXPECT_EQ(public_tables(server, server.last_database()), "0");
}

TEST(ServerConnection, ALostConnectionIsToldAndTheNextStatementReconnects) {
    PgServer server; // of its own: it is stopped and started
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    const QString conninfo = server.create_database();
    // The tables must exist before the store opens the database, since an empty one is refused.
    store::create_server_database(conninfo, 100, {{"Ann", "100", "1234", true}});
    auto db = Database::open(store::server_path(conninfo));
    const QString query = "select * from people where id = ?";
    {
        // Runs the query once on the first connection. The same text is used again after the
        // restart, which would fail if the store kept a statement that belonged to the old
        // connection.
        Recordset rs(db, query, {"100"});
        EXPECT_EQ(rs.text("description"), "Ann");
    }

    ASSERT_TRUE(server.stop());
    QString text;
    // The store learns of the loss only by using the connection, so the first statement after the
    // stop is the one that reports it.
    EXPECT_EQ(error_number([&] { db->scalar("select count(*) from people"); }, &text),
              err_connection_lost);
    EXPECT_TRUE(text.startsWith(lost_text)) << text.toStdString();
    // While the server is away, each statement says so.
    EXPECT_EQ(error_number([&] { db->exec("UPDATE people SET company = 'x'"); }),
              err_connection_lost);
    ASSERT_TRUE(server.start());
    // The next statement connects again with the same string.
    EXPECT_EQ(db->scalar("select count(*) from people").toInt(), 1);
    Recordset rs(db, query, {"100"}); // its statement is made again on the new connection
    EXPECT_EQ(rs.text("description"), "Ann");
    rs.edit();
    rs.set("company", "Acme");
    rs.update();
    // A separate connection reads the row, which proves that the edit reached the server and not
    // just the recordset.
    RawFile raw(store::server_path(conninfo));
    EXPECT_EQ(raw.one("select company from people"), "Acme");
}

// Within a transaction the store must not reconnect quietly. The server drops FIRST with the old
// connection, so a later statement on a new connection would be stored alone, outside the
// transaction it was meant for.
TEST(ServerConnection, ATransactionCutInTheMiddleLeavesNothingAndNothingAfterItIsWritten) {
    PgServer server;
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    const QString conninfo = server.create_database();
    store::create_server_database(conninfo, 100);
    auto db = Database::open(store::server_path(conninfo));
    // Gives 0 when the row was written, otherwise the number of the error.
    const auto add = [&](const char* name) {
        return error_number(
            [&] { db->exec("INSERT INTO emailusers (description) VALUES (?)", {name}); });
    };
    {
        Transaction tx(*db);
        EXPECT_EQ(add("FIRST"), 0);
        ASSERT_TRUE(server.stop());
        // The server is back before the next statement runs, so a reconnect would succeed. The
        // errors expected below therefore come from the store's own refusal to go on, not from a
        // server that is still away.
        ASSERT_TRUE(server.start());
        QString text;
        EXPECT_EQ(
            error_number([&] { db->exec("INSERT INTO emailusers VALUES ('SECOND')"); }, &text),
            err_connection_lost);
        EXPECT_TRUE(text.startsWith(lost_text)) << text.toStdString();
        // The steps after a failure go on in the windows: none of them may write alone.
        EXPECT_EQ(add("THIRD"), err_connection_lost);
        // The transaction stays open in the store's eyes until tx goes out of scope; that is how
        // later statements are known to belong to it.
        EXPECT_TRUE(db->in_transaction());
        // A commit that reported success would make the caller believe FIRST had been stored.
        EXPECT_NE(error_number([&] { tx.commit(); }), 0);
    }
    EXPECT_FALSE(db->in_transaction());
    // With the broken transaction ended, the store may connect again and write as usual.
    EXPECT_EQ(add("AFTER"), 0);
    RawFile raw(store::server_path(conninfo));
    // FIRST was lost with its connection, SECOND and THIRD were refused, so only AFTER remains.
    EXPECT_EQ(raw.column("select description from emailusers"), QStringList({"AFTER"}));
}

TEST(ServerMaker, WritesTheDeliveredRowsIntoAnEmptyDatabaseOnlyAndWithoutAPassword) {
    PgServer& server = PgServer::shared();
    const QString conninfo = testsupport::fresh_pg_database();
    ASSERT_FALSE(conninfo.isEmpty());
    // Taken now, because last_database() changes when another database is made further down.
    const QString name = server.last_database();
    ToolRun made = newdata({"--postgres", conninfo, "--product", "300", "--user", "Ann", "100",
                            "1234", "--supervisor", "--user", "Bob", "012", "0007"});
    ASSERT_EQ(made.code, 0) << made.output.toStdString();
    EXPECT_TRUE(made.output.contains("'" + name + "'")) << made.output.toStdString();
    EXPECT_TRUE(made.output.contains("2 users")) << made.output.toStdString();
    RawFile raw(store::server_path(conninfo));
    EXPECT_EQ(raw.one("select productno from system"), "300");
    // Bob's id keeps its leading zero through the command line and the server, and as text 012
    // sorts before 100.
    EXPECT_EQ(raw.column("select id from people order by id"), QStringList({"012", "100"}));
    EXPECT_EQ(raw.one("select count(*) from schinterval where peopleid = '012'"), "11");

    // Another product number is used so that an overwrite would show: productno has to remain 300.
    ToolRun again = newdata({"--postgres", conninfo, "--product", "500"});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.output.contains("already holds tables")) << again.output.toStdString();
    EXPECT_EQ(raw.one("select productno from system"), "300");

    const QString other = testsupport::fresh_pg_database();
    // A password in the connection string is refused with code 2, apart from code 1 for a database
    // already in use. The output holds both standard output and standard error, so the secret may
    // appear in neither.
    ToolRun refused = newdata({"--postgres", other + " password=sekrit-7731", "--product", "300"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_FALSE(refused.output.contains("sekrit-7731")) << refused.output.toStdString();
    EXPECT_EQ(public_tables(server, server.last_database()), "0");
}

TEST(ServerMaker, CopiesEveryRowOfADataFileWithItsIdsAndCountersGoOn) {
    // The file: SQLite (the tests' default engine), with gaps and a counter that once went
    // higher than any row it still has.
    DataDir file({{"Ann", "100", "1234", true}, {"Bob", "012", "0007"}});
    {
        // The block closes this connection before the tool reads the file.
        RawFile src(file.path());
        // Adding and deleting row 9 leaves no trace in the rows, only in the counter. The copy has
        // to carry that over, so that the next service becomes 10.
        src.exec("INSERT INTO pagerservice (ID, description) VALUES (9, 'Gone')");
        src.exec("DELETE FROM pagerservice WHERE ID = 9");
        // The rows get rowids 1, 2 and 3, and deleting ALPHA leaves 1 and 3. A copy that numbered
        // its rows afresh would give 1 and 2.
        src.exec("INSERT INTO emailusers (description) VALUES ('ZED'), ('ALPHA'), ('MIKE')");
        src.exec("DELETE FROM emailusers WHERE description = 'ALPHA'");
        // The trailing space and both kinds of quotes have to arrive unchanged.
        src.exec("INSERT INTO zError (errdate, errFunction, ErrErr, errError) VALUES "
                 "('2026-12-31 23:59:58', 'titlebox_okbutton_click ', 3021, 'It''s \"gone\"')");
        // Puts an empty text and a Null side by side, which the copy must keep apart, together
        // with a letter beyond ASCII and characters that mean something in SQL.
        src.exec("UPDATE people SET company = '', fax = NULL, position = 'Caf\u00e9 ;--' "
                 "WHERE id = '100'");
        // Forms another writer may have left in the file.
        src.exec("UPDATE SchInterval SET active = 'true', startdate = '1/1/96' "
                 "WHERE Peopleid = '012' AND schID = 0");
        src.exec(
            "INSERT INTO SchOnce (peopleid, schdate, starttime, endtime, onhold) VALUES "
            "('100', '2027-01-04 00:00:00', '1899-12-30 09:15:00', '1899-12-30 09:30:00', -1)");
    }
    const QString conninfo = testsupport::fresh_pg_database();
    ASSERT_FALSE(conninfo.isEmpty());
    ToolRun run = newdata({"--copy-from", file.path(), "--postgres", conninfo});
    ASSERT_EQ(run.code, 0) << run.output.toStdString();
    // Three names were inserted and one deleted, so two rows are reported.
    EXPECT_TRUE(run.output.contains("emailusers 2")) << run.output.toStdString();

    // Every row, with its id, in the same order.
    RawFile src(file.path());
    RawFile dst(store::server_path(conninfo));
    auto from = file.open();
    auto to = Database::open(store::server_path(conninfo));
    int tables = 0;
    for (const QString& table :
         QStringList{"people", "system", "SchInterval", "SchOnce", "peoplefilter", "peoplesubject",
                     "peoplelist", "emailservice", "pagerservice", "emailusers", "msgfiles",
                     "voicetype", "zError", "logsend"}) {
        ++tables;
        // A table with a counter column is keyed by that column on the server. The others use
        // rowid, which PostgreSQL does not have by itself, so there it is a real column of the
        // table.
        QString key = "rowid";
        for (const QString& c : to->columns(table))
            if (to->column_kind(table, c) == ColumnKind::Counter) key = c;
        const QByteArray ids = QString("select %1 from %2 order by %1").arg(key, table).toUtf8();
        // In the file, rowid serves for each table, because SQLite makes an integer primary key
        // another name for it.
        const QByteArray rowids =
            QString("select rowid from %1 order by rowid").arg(table).toUtf8();
        EXPECT_EQ(dst.column(ids.constData()), src.column(rowids.constData()))
            << table.toStdString();
        // Every field as the windows read it, row by row in table order.
        const QString query = "select * from " + table + " order by rowid";
        Recordset a(from, query);
        Recordset b(to, query);
        for (; !a.at_end() && !b.at_end(); a.move_next(), b.move_next())
            for (const QString& column : from->columns(table))
                EXPECT_EQ(b.field(column), a.field(column))
                    << (table + "." + column).toStdString() << " row " << a.row_id();
        // The loop stops at the shorter side, so this check is what catches a missing or surplus
        // row.
        EXPECT_TRUE(a.at_end() && b.at_end()) << table.toStdString();
    }
    EXPECT_EQ(tables, 14);
    // The odd forms are rewritten on the way: 'true' becomes -1 and '1/1/96' becomes a full date
    // and time. The comparison above still holds because the store reads both forms as the same
    // value.
    EXPECT_EQ(dst.one("select cast(active as text) || ' ' || cast(startdate as text) from "
                      "schinterval where peopleid = '012' and schid = 0"),
              "-1 1996-01-01 00:00:00");
    // New rows continue after the highest value the file ever gave.
    Recordset services(to, "pagerservice");
    services.add_new();
    services.set("description", "New");
    services.update();
    EXPECT_EQ(services.last_added_id(), 10);
    to->exec("INSERT INTO emailusers (description) VALUES ('NEW')");
    // The highest rowid in the file is 3, so the new row must get at least 4 and cannot collide
    // with a copied one.
    EXPECT_GT(to->last_insert_id(), src.one("select max(rowid) from emailusers").toLongLong());

    // A database that holds tables is never written into.
    ToolRun again = newdata({"--copy-from", file.path(), "--postgres", conninfo});
    EXPECT_EQ(again.code, 1);
    // Two copied rows and NEW; a second copy would have raised the count.
    EXPECT_EQ(dst.one("select count(*) from emailusers"), "3");
}

// On the server text compares with full Unicode case folding, as the program's own
// comparison does (SQLite's NOCASE folds ASCII letters alone).
TEST(ServerText, SelectionsAndOrdersFoldCaseBeyondAscii) {
    // Names the engine outright, since a plain TEST has no parameter and would get the SQLite
    // default.
    DataDir data(storetest::Engine::Postgres, 100,
                 {{"\u00c4nne", "100", "1"}, {"\u00f6rjan", "101", "1"}, {"Bo", "102", "1"}});
    auto db = data.open();
    EXPECT_EQ(db->scalar("select id from people where description = ?", {"\u00e4NNE"}).toString(),
              "100");
    EXPECT_EQ(db->scalar("select count(*) from people where description = ?", {"Anne"}).toInt(),
              0); // accents still count
    Recordset rs(db, "select * from people order by description");
    QStringList order;
    for (; !rs.at_end(); rs.move_next())
        order << rs.text("id");
    // The order is Änne, Bo, örjan. By code point Bo would come first, as both accented letters
    // lie beyond ASCII.
    EXPECT_EQ(order, QStringList({"100", "102", "101"}));
}

// Two workstations each take the other's supervisor right unless that would leave none: the
// writers' lock makes one wait for the other and then see its change.
TEST(ServerWriters, ARuleCheckedInsideATransactionHoldsAcrossWorkstations) {
    DataDir data(storetest::Engine::Postgres, 100,
                 {{"Ann", "100", "1", true}, {"Bob", "101", "1", true}});
    auto a = data.open();
    // A second Database on the same data stands for the other workstation.
    auto b = Database::open(
        store::server_path(store::server_conninfo(data.path()) + " application_name=second"));
    const auto demote = [](Database& db, const char* id) {
        Transaction tx(db);
        // The count must come after the transaction has begun. If both sides counted before either
        // had the lock, both would see 2, both would demote, and no supervisor would be left.
        if (store::supervisor_count(db) > 1)
            db.exec("UPDATE people SET supervisor = 0 WHERE id = ?", {id});
        // Keeps the transaction open so that the other side arrives while the change is still
        // uncommitted.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tx.commit();
    };
    std::thread other([&] { demote(*b, "100"); });
    // Gives the thread a head start, so that Ann is normally demoted first; this side then waits,
    // counts 1 and leaves Bob alone. The result is the same if the order turns round.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    demote(*a, "101");
    other.join();
    EXPECT_EQ(store::supervisor_count(*a), 1);
}

TEST(ServerOpen, ARoleThatMayOnlyReadIsAsAReadOnlyFile) {
    PgServer& server = PgServer::shared();
    DataDir data(storetest::Engine::Postgres, 100, {});
    const QString db = server.last_database();
    EXPECT_FALSE(data.open()->read_only());
    // Roles belong to the whole PostgreSQL server and not to one database, so the database name
    // keeps this one apart from those of other runs.
    const QString role = "reader_" + db;
    ASSERT_EQ(server.exec(db, "CREATE ROLE " + role +
                                  " LOGIN; GRANT SELECT ON ALL TABLES IN "
                                  "SCHEMA public TO " +
                                  role),
              "");
    // Logs in as the usual user but takes on the role as the session starts. The role may only
    // select, and the store has to notice this from its rights, as nothing in the call asks for
    // read-only use. The quotes keep the option together, because it contains a space.
    EXPECT_TRUE(
        Database::open(store::server_path(server.conninfo(db) + " options='-c role=" + role + "'"))
            ->read_only());
}
