/*
 * Runs a private PostgreSQL server for the test process and hands out empty databases on it. The
 * constructor finds the programs, has initdb make a cluster in a temporary folder, then forks the
 * server and polls until it answers; the destructor stops it. A failure on the way is kept as text
 * in failure_ while running_ stays false, and exec, scalar and create_database report it when a
 * test asks for the server. As root, the programs run under the postgres account.
 */
#include "support/pgserver.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

// Bounds three waits separately: for a helper program to start, for it to finish, and for the
// server's first answer.
constexpr int start_wait_ms = 30000;
constexpr int stop_wait_ms = 15000;
constexpr const char* owner_account = "postgres";

// A unix socket path is short: keep the folder directly under /tmp when TMPDIR is long.
QString temp_template() {
    // Linux allows a socket path about 107 bytes. A base of 60 plus the 17 characters added below
    // makes 77, and the socket's own name, /.s.PGSQL. and a port, adds at most 15, giving 92.
    QString base = QDir::tempPath();
    if (base.size() > 60) base = QStringLiteral("/tmp");
    return base + "/notavo-pg-XXXXXX";
}

// Debian keeps the server's programs off the PATH, one folder per major version; the newest.
QString server_bin(const QString& programs) {
    const QDir versions(programs);
    QStringList found;
    // Both programs must be there, so a version folder holding only client tools is passed over.
    for (const QString& v : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(versions.filePath(v + "/bin/initdb")) &&
            QFile::exists(versions.filePath(v + "/bin/postgres")))
            found << v;
    if (found.isEmpty()) return {};
    // Compared as numbers, so 15 comes after 9, which text order would reverse. A name that is not
    // a number counts as 0 and sorts first.
    std::sort(found.begin(), found.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.filePath(found.last() + "/bin");
}

bool running_as_root() {
    return geteuid() == 0;
}

// The server keeps the machine's own clock: a test run under a moved clock (faketime, by
// LD_PRELOAD) moves the program's clock only, as a database server on its own machine would
// not follow a workstation's date; under faketime the server's own timers (lock_timeout) never
// fire.
bool for_the_server(const QString& name) {
    return name != "LD_PRELOAD" && !name.startsWith("FAKETIME");
}

// Used for initdb and for the forked server alike, so both run on the same clock.
QProcessEnvironment server_environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys())
        if (!for_the_server(name)) env.remove(name);
    return env;
}

// The command line that runs a program as the cluster's owner: through runuser as root,
// directly otherwise.
QStringList as_owner(const QStringList& command) {
    if (!running_as_root()) return command;
    // The double dash ends runuser's own options, so that -D and the like reach the program.
    return QStringList{QStringLiteral("/usr/sbin/runuser"), QStringLiteral("-u"),
                       QString::fromLatin1(owner_account), QStringLiteral("--")} +
           command;
}

QString log_tail(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return QString::fromLocal8Bit(all.right(2000));
}

// waitpid gives 0 while the child runs. Once it has ended, this call also reaps it, so the caller
// must forget the pid, which the system may then reuse.
bool alive(pid_t child) {
    int status = 0;
    return child > 0 && ::waitpid(child, &status, WNOHANG) == 0;
}

// Waits for a child of ours to end, up to a bound; whether it ended.
bool reap(pid_t child, int wait_ms) {
    QElapsedTimer waited;
    waited.start();
    int status = 0;
    while (waited.elapsed() < wait_ms) {
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        // ECHILD means the child was already reaped elsewhere, which counts as ended.
        if (r == child || (r < 0 && errno == ECHILD)) return true;
        QThread::msleep(20);
    }
    return false;
}

struct PgConnDelete {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct PgResultDelete {
    void operator()(PGresult* r) const { PQclear(r); }
};

} // namespace

// The server is made on the first call, so a run that never asks for it does not pay for initdb.
// Later callers share it, and it stops when the process's static objects are destroyed.
PgServer& PgServer::shared() {
    static PgServer server;
    return server;
}

PgServer::PgServer(const QString& programs) : dir_(temp_template()) {
    bin_ = server_bin(programs);
    if (bin_.isEmpty()) {
        failure_ = "the PostgreSQL server is not installed (no " + programs +
                   "/<version>/bin/initdb): install Debian's postgresql package "
                   "(scripts/packages.txt)";
        return;
    }
    if (!dir_.isValid()) {
        failure_ = "could not make a temporary folder for the PostgreSQL server";
        return;
    }
    if (running_as_root() && !getpwnam(owner_account)) {
        failure_ = "the tests run as root and there is no postgres account to run the server as";
        return;
    }
    if (init()) start();
}

PgServer::~PgServer() {
    stop();
}

// Returns an empty string on success and otherwise a message with the program's merged output or
// the reason it did not run.
QString PgServer::run_as_owner(const QStringList& command) const {
    const QStringList line = as_owner(command);
    QProcess p;
    p.setProcessEnvironment(server_environment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(line.first(), line.mid(1));
    if (!p.waitForStarted(start_wait_ms)) return line.first() + ": " + p.errorString();
    if (!p.waitForFinished(start_wait_ms)) {
        p.kill();
        p.waitForFinished(2000);
        return line.join(' ') + " did not finish in time";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return line.join(' ') + ": " + QString::fromLocal8Bit(p.readAll());
    return {};
}

bool PgServer::init() {
    const QByteArray dir = dir_.path().toLocal8Bit();
    if (running_as_root()) {
        const passwd* pw = getpwnam(owner_account);
        // This must precede initdb, which runs as postgres and creates the data folder inside this
        // one.
        if (::chown(dir.constData(), pw->pw_uid, pw->pw_gid) != 0) {
            failure_ = "could not give the server's folder to the postgres account";
            return false;
        }
    }
    const QString data = dir_.path() + "/data";
    // Trust only for the superuser on this private socket; every other role logs in with its
    // password, so tests can check a password file and a refused login.
    const QString made = run_as_owner({bin_ + "/initdb", "-D", data, "-U", owner_account, "-A",
                                       "trust", "-E", "UTF8", "--no-locale", "--no-sync"});
    if (!made.isEmpty()) {
        failure_ = "initdb failed: " + made;
        return false;
    }
    QFile hba(data + "/pg_hba.conf");
    // The server takes the first line that matches, so the postgres line must come first; after
    // the general one, the superuser would be asked for a password too.
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write("local all postgres trust\nlocal all all scram-sha-256\n") < 0) {
        failure_ = "could not write the server's pg_hba.conf";
        return false;
    }
    hba.close();
    if (running_as_root()) {
        const passwd* pw = getpwnam(owner_account);
        const QByteArray path = (data + "/pg_hba.conf").toLocal8Bit();
        if (::chown(path.constData(), pw->pw_uid, pw->pw_gid) != 0) {
            failure_ = "could not give pg_hba.conf to the postgres account";
            return false;
        }
    }
    return true;
}

// Can be called again after stop, on the same data. Without a finished cluster it returns false
// and leaves failure_ alone, so the reason recorded by init survives.
bool PgServer::start() {
    if (running_) return true;
    if (bin_.isEmpty() || !QFile::exists(dir_.path() + "/data/PG_VERSION")) return false;
    const QString data = dir_.path() + "/data";
    // The empty listen_addresses turns TCP off, leaving the socket in the private folder as the
    // only way in. The settings that give up crash durability buy speed, as the cluster lasts no
    // longer than the tests. With the collector off, messages go to stderr and so into server.log.
    const QStringList line = as_owner({bin_ + "/postgres",
                                       "-D",
                                       data,
                                       "-c",
                                       "listen_addresses=",
                                       "-c",
                                       "unix_socket_directories=" + dir_.path(),
                                       "-c",
                                       "port=" + QString::number(port()),
                                       "-c",
                                       "fsync=off",
                                       "-c",
                                       "synchronous_commit=off",
                                       "-c",
                                       "full_page_writes=off",
                                       "-c",
                                       "shared_buffers=16MB",
                                       "-c",
                                       "max_connections=60",
                                       "-c",
                                       "max_wal_senders=0",
                                       "-c",
                                       "logging_collector=off"});
    // Everything the child needs is prepared before fork: it runs only async-signal-safe calls.
    std::vector<QByteArray> args;
    for (const QString& a : line)
        args.push_back(a.toLocal8Bit());
    // These pointers lead into the byte arrays in args, which must stay alive and unchanged until
    // the fork; the closing null marks the end for execve.
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env_strings;
    const QProcessEnvironment env = server_environment();
    for (const QString& name : env.keys())
        env_strings.push_back((name + "=" + env.value(name)).toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : env_strings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray log = (dir_.path() + "/server.log").toLocal8Bit();
    // Appending keeps the output of an earlier start. Close-on-exec drops this descriptor in the
    // server, while the copies made by dup2 stay open as its output.
    const int log_fd = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_fd < 0) {
        failure_ = "could not open the server's log file";
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Dies with the test process, even when that is killed (runuser passes it on).
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the test process died before prctl took effect, no signal would ever come; a changed
        // parent pid reveals that, and the child leaves by itself.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(log_fd, 1);
        ::dup2(log_fd, 2);
        const int null_fd = ::open("/dev/null", O_RDONLY);
        if (null_fd >= 0) ::dup2(null_fd, 0);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(log_fd);
    if (child < 0) {
        failure_ = "could not start the PostgreSQL server";
        return false;
    }
    child_ = child;
    const QByteArray ping = conninfo(QStringLiteral("postgres")).toUtf8() + " connect_timeout=2";
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < start_wait_ms) {
        // Checked before each ping, so a server that fails at once is reported with its log
        // instead of after the full 30 seconds.
        if (!alive(child_)) {
            child_ = 0;
            failure_ = "the PostgreSQL server ended: " + log_tail(dir_.path() + "/server.log");
            return false;
        }
        if (PQping(ping.constData()) == PQPING_OK) {
            // The first line of this file is the server's own pid, which differs from child_ when
            // runuser stands in between.
            QFile pidfile(data + "/postmaster.pid");
            if (pidfile.open(QIODevice::ReadOnly))
                postmaster_ = pid_t(pidfile.readLine().trimmed().toLongLong());
            // Without a readable pid, child_ is the server itself unless runuser started it; the 0
            // then makes stop signal child_ instead.
            if (postmaster_ <= 0) postmaster_ = running_as_root() ? 0 : child_;
            running_ = true;
            failure_.clear();
            return true;
        }
        QThread::msleep(30);
    }
    failure_ =
        "the PostgreSQL server did not answer in time: " + log_tail(dir_.path() + "/server.log");
    // stop leaves failure_ as it is, so the message just set remains.
    stop();
    return false;
}

// Asks in three steps: SIGINT with up to 15 seconds, SIGQUIT with 3 more, then SIGKILL. Returns
// true if there was nothing to stop or the first two sufficed, and false once SIGKILL was needed.
bool PgServer::stop() {
    if (child_ <= 0) return true;
    running_ = false;
    // A fast shutdown of the server by its own pid; runuser ends with it.
    const pid_t target = postmaster_ > 0 ? postmaster_ : child_;
    ::kill(target, SIGINT);
    bool ended = reap(child_, stop_wait_ms);
    if (!ended) {
        ::kill(target, SIGQUIT);
        ended = reap(child_, 3000);
    }
    if (!ended) {
        ::kill(target, SIGKILL);
        ::kill(child_, SIGKILL);
        reap(child_, 3000);
    }
    // Clearing both pids makes a second stop, such as the destructor's, do nothing rather than
    // signal a pid that may belong to another process.
    child_ = 0;
    postmaster_ = 0;
    return ended;
}

// The values go in unquoted, so names must hold no spaces, quotes or backslashes.
QString PgServer::conninfo(const QString& dbname, const QString& user) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
        .arg(socket_dir())
        .arg(port())
        .arg(dbname, user);
}

// Returns an empty string on success, otherwise the error. Each call has its own connection, so
// session settings and temporary tables do not carry over. Several statements in one string run as
// one transaction unless they say otherwise.
QString PgServer::exec(const QString& dbname, const QString& sql) const {
    if (!running_) return "the PostgreSQL server does not run: " + failure_;
    std::unique_ptr<PGconn, PgConnDelete> conn(PQconnectdb(conninfo(dbname).toUtf8().constData()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        return QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
    std::unique_ptr<PGresult, PgResultDelete> r(PQexec(conn.get(), sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
    return {};
}

QString PgServer::scalar(const QString& dbname, const QString& sql) const {
    if (!running_) {
        ADD_FAILURE() << "the PostgreSQL server does not run: " << failure_.toStdString();
        return {};
    }
    std::unique_ptr<PGconn, PgConnDelete> conn(PQconnectdb(conninfo(dbname).toUtf8().constData()));
    std::unique_ptr<PGresult, PgResultDelete> r(PQexec(conn.get(), sql.toUtf8().constData()));
    // This also catches a failed connection: PQexec then yields null, which PQresultStatus reports
    // as a fatal error.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        ADD_FAILURE() << sql.toStdString() << ": " << PQerrorMessage(conn.get());
        return {};
    }
    // No row and a null value both give a null string, so a caller cannot tell them apart.
    if (PQntuples(r.get()) < 1 || PQnfields(r.get()) < 1 || PQgetisnull(r.get(), 0, 0)) return {};
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

QString PgServer::create_database() {
    if (!running_) {
        ADD_FAILURE() << "no PostgreSQL server for this test: " << failure_.toStdString();
        return {};
    }
    // The counter moves on even when the creation fails, so a name is not tried twice: notavo_1,
    // then notavo_2.
    const QString name = QStringLiteral("notavo_%1").arg(++databases_made_);
    // template0 lets the encoding be chosen and holds no local additions. The statement goes alone
    // because CREATE DATABASE cannot run inside a transaction block.
    const QString error =
        exec(QStringLiteral("postgres"),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    if (!error.isEmpty()) {
        ADD_FAILURE() << "could not create a database: " << error.toStdString();
        return {};
    }
    last_database_ = name;
    return conninfo(name);
}

QString fresh_pg_database() {
    return PgServer::shared().create_database();
}

} // namespace testsupport
