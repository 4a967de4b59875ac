// The tests' private PostgreSQL server: its own cluster on a socket in its own folder, run as
// the unprivileged account, fresh databases on demand, stopped by its pid, and gone with a test
// process that dies.
#include "support/pgserver.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <signal.h>
#include <unistd.h>

using testsupport::PgServer;

namespace {

// Signal 0 delivers nothing and only checks the target. EPERM also means the process is there,
// merely under another account, as the server may be. The pid must be positive, because kill takes
// 0 as the caller's process group and -1 as every process it may signal.
bool process_exists(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Polls instead of using waitpid, which works only for the caller's own children. The process is
// looked at before the clock, so one that is already gone gives true even with a wait of 0.
bool gone_within(pid_t pid, int wait_ms) {
    QElapsedTimer waited;
    waited.start();
    while (process_exists(pid)) {
        if (waited.elapsed() > wait_ms) return false;
        QThread::msleep(30);
    }
    return true;
}

// The uid a process runs as, from /proc.
long process_uid(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        // The line lists the real, effective, saved and file system uids, separated by tabs.
        // simplified() turns the tabs into blanks, so value(0) is the real uid: "Uid:", 1000, 1000
        // and so on gives 1000.
        if (line.startsWith("Uid:")) return line.mid(4).simplified().split(' ').value(0).toLong();
    }
    // Not 0, which would read as root.
    return -1;
}

} // namespace

TEST(PgServer, SharedServerGivesFreshEmptyDatabasesOnItsOwnSocketOnly) {
    PgServer& server = PgServer::shared();
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    EXPECT_EQ(&server, &PgServer::shared());

    const QString first = server.create_database();
    const QString second = server.create_database();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    // create_database returns a connection string, empty on failure; last_database gives the bare
    // name of the newest database, here the second.
    const QString name = server.last_database();
    EXPECT_TRUE(second.contains("dbname=" + name));
    // Counts the public schema alone, since a new database already has its system tables.
    EXPECT_EQ(server.scalar(name, "select count(*) from pg_tables where schemaname = 'public'"),
              "0");
    EXPECT_EQ(server.scalar(name, "select pg_encoding_to_char(encoding) from pg_database "
                                  "where datname = current_database()"),
              "UTF8");

    // No TCP at all; the one socket is in the server's temporary folder, its data beside it.
    EXPECT_EQ(server.scalar(name, "show listen_addresses"), "");
    EXPECT_EQ(server.scalar(name, "show unix_socket_directories"), server.socket_dir());
    EXPECT_EQ(server.scalar(name, "show data_directory"), server.socket_dir() + "/data");
    // PostgreSQL names the socket file after the port, so the port number matters even without
    // TCP.
    EXPECT_TRUE(QFile::exists(server.socket_dir() + "/.s.PGSQL.5432"));

    // Never as root: the server refuses it, and the tests must not need it.
    EXPECT_NE(process_uid(server.pid()), 0);

    // Statements run and report the server's own message when they fail.
    EXPECT_EQ(server.exec(name, "create table t (a int); insert into t values (1), (2)"), "");
    EXPECT_EQ(server.scalar(name, "select sum(a) from t"), "3");
    EXPECT_TRUE(server.exec(name, "select * from no_such_table").contains("no_such_table"));
}

TEST(PgServer, RolesOtherThanTheSuperuserNeedTheirPassword) {
    PgServer& server = PgServer::shared();
    ASSERT_FALSE(server.create_database().isEmpty());
    const QString db = server.last_database();
    // Roles belong to the whole cluster and not to one database, so on the shared server the name
    // clerk is taken from here on.
    ASSERT_EQ(server.exec(db, "create role clerk login password 'right pass'"), "");

    QTemporaryDir dir;
    const QString passfile = dir.path() + "/pgpass";
    QFile f(passfile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The fields are host, port, database, user and password. For a socket connection the host is
    // the socket's folder, and the star stands for any database.
    f.write(QStringLiteral("%1:%2:*:clerk:right pass\n")
                .arg(server.socket_dir())
                .arg(server.port())
                .toUtf8());
    f.close();
    // libpq ignores a password file that group or others can read, so this has to come before the
    // connection.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const QByteArray with_file = (server.conninfo(db, "clerk") + " passfile=" + passfile).toUtf8();
    PGconn* good = PQconnectdb(with_file.constData());
    EXPECT_EQ(PQstatus(good), CONNECTION_OK) << PQerrorMessage(good);
    PQfinish(good);

    // Naming a file that does not exist keeps libpq from reading the account's default password
    // file.
    const QByteArray without = (server.conninfo(db, "clerk") + " passfile=/nonexistent").toUtf8();
    PGconn* refused = PQconnectdb(without.constData());
    EXPECT_EQ(PQstatus(refused), CONNECTION_BAD);
    // A failed connection still has an object to free.
    PQfinish(refused);
}

TEST(PgServer, StopCutsSessionsAndStartKeepsTheData) {
    // A server of its own, because stopping the shared one would cut off the other tests.
    PgServer server;
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    ASSERT_FALSE(server.create_database().isEmpty());
    const QString db = server.last_database();
    ASSERT_EQ(server.exec(db, "create table kept (a text); insert into kept values ('012')"), "");

    PGconn* session = PQconnectdb(server.conninfo(db).toUtf8().constData());
    ASSERT_EQ(PQstatus(session), CONNECTION_OK);
    // The transaction is left open, so the row "half" is never committed.
    PQclear(PQexec(session, "begin; insert into kept values ('half')"));

    const pid_t pid = server.pid();
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.running());
    EXPECT_FALSE(process_exists(pid));
    // PQstatus reports what libpq last noticed, so a query has to fail before the status turns
    // bad.
    PGresult* r = PQexec(session, "select 1");
    EXPECT_NE(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
    EXPECT_EQ(PQstatus(session), CONNECTION_BAD);

    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    // PQreset connects again with the same parameters, so the restarted server must be on the same
    // socket and port.
    PQreset(session);
    EXPECT_EQ(PQstatus(session), CONNECTION_OK);
    PQfinish(session);
    // The cut transaction left nothing.
    EXPECT_EQ(server.scalar(db, "select string_agg(a, ',') from kept"), "012");
}

TEST(PgServer, DestroyedServerIsStoppedByItsPid) {
    pid_t pid = 0;
    QString folder;
    {
        PgServer server;
        ASSERT_TRUE(server.running()) << server.failure().toStdString();
        pid = server.pid();
        folder = server.socket_dir();
        EXPECT_TRUE(process_exists(pid));
    }
    // Checked without any waiting, so the destructor has to return only once the process is gone.
    EXPECT_FALSE(process_exists(pid));
    EXPECT_FALSE(QFile::exists(folder));
}

// Run by the next test in a child process: starts a server, tells its pid, and dies.
TEST(PgServer, DISABLED_DiesWithTheTestProcess) {
    PgServer server;
    ASSERT_TRUE(server.running());
    // The parent test passes the path in the environment. It reads the pid from the first line and
    // the folder from the second, so the order must match.
    QFile out(qEnvironmentVariable("NOTAVO_PG_PID_FILE"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QByteArray::number(server.pid()) + "\n" + server.socket_dir().toLocal8Bit());
    // Closed before the kill, since SIGKILL ends the process without flushing buffers or running
    // destructors.
    out.close();
    ::kill(::getpid(), SIGKILL);
}

TEST(PgServer, ServerEndsWhenTheTestProcessIsKilled) {
    QTemporaryDir dir;
    const QString pid_file = dir.path() + "/pid";
    QProcess child;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("NOTAVO_PG_PID_FILE", pid_file);
    child.setProcessEnvironment(env);
    // Runs this same test program again with just the disabled test, which gtest would skip
    // without the extra flag.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=PgServer.DISABLED_DiesWithTheTestProcess"});
    // True for a child that was killed as well as for one that exited.
    ASSERT_TRUE(child.waitForFinished(60000));
    QFile in(pid_file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << child.readAll().toStdString();
    const pid_t pid = pid_t(in.readLine().trimmed().toLongLong());
    // Deleted recursively below, but only under a temporary path: QDir takes an empty string as
    // the current folder.
    const QString folder = QString::fromLocal8Bit(in.readLine().trimmed());
    // process_exists is false for a pid of 0, so without this check an unreadable pid would pass
    // as a server that has ended.
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(gone_within(pid, 20000));
    // The killed process could not remove its server's folder.
    if (folder.startsWith(QDir::tempPath()) || folder.startsWith("/tmp/"))
        QDir(folder).removeRecursively();
}

TEST(PgServer, MachineWithoutTheServerFailsTheTestSayingSo) {
    QTemporaryDir empty;
    PgServer server(empty.path());
    EXPECT_FALSE(server.running());
    EXPECT_TRUE(server.failure().contains("postgresql package")) << server.failure().toStdString();
    // Passes only if the call itself reports one non-fatal test failure containing this text.
    EXPECT_NONFATAL_FAILURE(server.create_database(), "postgresql package");
}

TEST(PgServer, KeepsTheMachinesClockWhenTheTestsRunUnderAMovedOne) {
    // As scripts/test's runs under faketime set them (the library itself is not loaded here).
    qputenv("FAKETIME", "@2027-12-31 23:50:00");
    qputenv("LD_PRELOAD", "/nonexistent/libfaketime.so.1");
    PgServer server;
    // The server gets its environment when it is started, so both variables are needed only until
    // then, and later tests must not inherit them.
    qunsetenv("LD_PRELOAD");
    qunsetenv("FAKETIME");
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    // Shows the environment the server process was started with, as entries separated by NUL
    // bytes.
    QFile environ(QStringLiteral("/proc/%1/environ").arg(server.pid()));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    const QList<QByteArray> vars = environ.readAll().split('\0');
    for (const QByteArray& var : vars) {
        EXPECT_FALSE(var.startsWith("FAKETIME")) << var.toStdString();
        EXPECT_FALSE(var.startsWith("LD_PRELOAD")) << var.toStdString();
    }
}
