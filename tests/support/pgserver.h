#pragma once
// A private PostgreSQL server for the tests: a cluster made by initdb in a temporary folder,
// listening on a Unix socket in that folder only (no TCP), run as the unprivileged postgres
// account when the tests run as root (the server refuses to run as root). The machine's own
// cluster is never touched. shared() starts one per test process at its first use; it is stopped
// by its own pid when the process ends, and dies with the process if that is killed.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

namespace testsupport {

class PgServer {
  public:
    // The process's server, started at the first call.
    static PgServer& shared();

    // A server of its own (for a test that stops and starts it). programs: where the server's
    // versions are installed (another folder only to show a machine without the server).
    explicit PgServer(const QString& programs = QStringLiteral("/usr/lib/postgresql"));
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Whether the server answers; why not, when it does not. A test that needs the server
    // fails with this text (a machine without Debian's postgresql package among the reasons).
    bool running() const { return running_; }
    const QString& failure() const { return failure_; }

    // The folder that holds the server's socket (libpq's host), and its port.
    QString socket_dir() const { return dir_.path(); }
    int port() const { return 5432; }
    // A libpq connection string for a database on this server, as the superuser by default.
    QString conninfo(const QString& dbname, const QString& user = QStringLiteral("postgres")) const;

    // A fresh, empty database with a name of its own on this server; its connection string,
    // or empty (with the test failed) when the server does not run or refused.
    QString create_database();
    // The name of the last database create_database made.
    const QString& last_database() const { return last_database_; }

    // Runs SQL statements (no parameters) on a database as the superuser; empty when all
    // succeeded, otherwise the server's message.
    QString exec(const QString& dbname, const QString& sql) const;
    // The first value of a query's first row as text (empty for Null or no row).
    QString scalar(const QString& dbname, const QString& sql) const;

    // Stops the server (a fast shutdown: sessions are cut, open transactions rolled back) and
    // starts it again on the same data, for tests of a lost connection.
    bool stop();
    bool start();

    // The server's process id (the postmaster), 0 while it does not run.
    pid_t pid() const { return postmaster_; }

  private:
    bool init();
    QString run_as_owner(const QStringList& command) const;
    QTemporaryDir dir_;
    QString bin_;
    pid_t child_ = 0;      // what we started: runuser, or the postmaster itself
    pid_t postmaster_ = 0; // the server's own pid, from its pid file
    bool running_ = false;
    QString failure_;
    QString last_database_;
    int databases_made_ = 0;
};

// The process's shared server's connection string for a fresh empty database, failing the test
// (with the reason) when there is no server.
QString fresh_pg_database();

} // namespace testsupport
