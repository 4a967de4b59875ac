/*
 * Runs a private cupsd under a temporary folder and queries its queues over IPP. The constructor
 * points libcups at the folder's socket, writes the configuration, launches the daemon and polls
 * until a connection opens; on failure running_ stays false and failure_ holds the reason. Queries
 * go through CUPS_HTTP_DEFAULT, so they reach whatever server cupsSetServer last named, not a
 * connection kept in the object. libcups tracks that name per thread: query from the thread that
 * built the object, and let no two of these servers overlap there, since each destructor resets
 * the name.
 */
#include "support/printserver.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

constexpr int start_wait_ms = 15000;

// A unix socket path is short: keep the folder directly under /tmp when TMPDIR is long.
QString temp_template() {
    // With a base of 60 characters the socket path takes 60 + 19 for the folder + 10 for
    // /cups.sock = 89, within the 108 bytes Linux gives a socket address.
    QString base = QDir::tempPath();
    if (base.size() > 60) base = QStringLiteral("/tmp");
    return base + "/notavo-cups-XXXXXX";
}

bool write_file(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(text.toUtf8());
    return f.error() == QFile::NoError;
}

QString user_name() {
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString group_name(gid_t gid) {
    const group* gr = getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString();
}

// A group the test's user is not in, for the refusing server's SystemGroup.
QString foreign_group() {
    // The extra element keeps the buffer from being empty when there are no supplementary groups,
    // as a size of 0 makes getgroups only count.
    std::vector<gid_t> mine(std::size_t(getgroups(0, nullptr)) + 1);
    const int n = getgroups(int(mine.size()), mine.data());
    mine.resize(std::size_t(n > 0 ? n : 0));
    // getgroups need not report the process's primary group, so it is added by hand.
    mine.push_back(getgid());
    for (const char* candidate : {"nogroup", "users", "staff", "adm", "sys"}) {
        const group* gr = getgrnam(candidate);
        if (!gr) continue;
        bool member = std::find(mine.begin(), mine.end(), gr->gr_gid) != mine.end();
        // A user listed in the group database counts as a member too, even if this process was
        // started without that group.
        for (char** m = gr->gr_mem; m && *m && !member; ++m)
            member = user_name() == QString::fromLocal8Bit(*m);
        if (!member) return QString::fromLocal8Bit(candidate);
    }
    return {};
}

// Frees responses only: cupsDoRequest frees the request it is given, so requests stay plain
// pointers.
struct IppDelete {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

QByteArray printer_uri(const QString& queue) {
    return "ipp://localhost/printers/" + queue.toUtf8();
}

// Gives an empty string both for a missing attribute and for one whose value is not text.
QString text_of(ipp_t* response, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char* s = a ? ippGetString(a, 0, nullptr) : nullptr;
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

PrintServer::PrintServer(Kind kind) : dir_(temp_template()) {
    socket_ = dir_.path() + "/cups.sock";
    // Set before the check for Absent, so that requests then fail at this unused socket instead of
    // reaching the machine's own cupsd.
    cupsSetServer(socket_.toLocal8Bit().constData());
    if (kind == Kind::Absent) {
        failure_ = "no server started";
        return;
    }
    running_ = start(kind);
}

PrintServer::~PrintServer() {
    stop();
    cupsSetServer(nullptr);
}

bool PrintServer::start(Kind kind) {
    const QString root = dir_.path();
    for (const char* sub : {"spool", "cache", "state", "tmp", "log"})
        QDir(root).mkpath(sub);
    // Members of SystemGroup are what the policy below calls @SYSTEM. Allowing and Refusing differ
    // only in this name: root or the user's own group for the first, a group without the user for
    // the second.
    QString system_group = QStringLiteral("root");
    if (getuid() != 0) system_group = group_name(getgid());
    if (kind == Kind::Refusing) {
        system_group = foreign_group();
        if (system_group.isEmpty()) {
            failure_ = "no group found that the test's user is not in";
            return false;
        }
    }
    QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                   "StateDir %1/state\nTempDir %1/tmp\n"
                                   "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                   "PageLog %1/log/page_log\nPrintcap %1/printcap\n"
                                   "SystemGroup %2\n")
                        .arg(root, system_group);
    // Run unprivileged as the test's own user when it is not root.
    if (getuid() != 0) files += "User " + user_name() + "\nGroup " + group_name(getgid()) + "\n";
    // Adding, deleting and choosing the default printer need an authenticated @SYSTEM user; Limit
    // All leaves other operations, such as the attribute request in queue(), open.
    const QString conf = QStringLiteral("Listen %1\nBrowsing Off\nWebInterface No\nLogLevel info\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n"
                                        "<Policy default>\n"
                                        "  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer "
                                        "CUPS-Set-Default>\n"
                                        "    AuthType Default\n    Require user @SYSTEM\n"
                                        "    Order deny,allow\n  </Limit>\n"
                                        "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        "</Policy>\n")
                             .arg(socket_);
    if (!write_file(root + "/cupsd.conf", conf) || !write_file(root + "/cups-files.conf", files)) {
        failure_ = "could not write the print server's configuration";
        return false;
    }
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // The -f option keeps cupsd in the foreground, so the child process is the daemon itself and
    // its pid is the one stop() signals.
    cupsd_.start("/usr/sbin/cupsd",
                 {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!cupsd_.waitForStarted(start_wait_ms)) {
        failure_ = "cupsd did not start: " + cupsd_.errorString();
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < start_wait_ms) {
        if (cupsd_.state() == QProcess::NotRunning) {
            failure_ = "cupsd ended: " + QString::fromLocal8Bit(cupsd_.readAll());
            return false;
        }
        // The socket file alone does not prove that the server answers, so success needs a
        // connection, tried for up to 1000 ms and closed at once.
        if (QFile::exists(socket_)) {
            http_t* http = httpConnect2(socket_.toLocal8Bit().constData(), ippPort(), nullptr,
                                        AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 1000, nullptr);
            if (http) {
                httpClose(http);
                return true;
            }
        }
        QThread::msleep(50);
    }
    failure_ = "cupsd did not answer in time";
    return false;
}

// May be called by a test and again by the destructor: once the process is seen to have ended, the
// second call returns early. SIGTERM gets 5 seconds to work before SIGKILL, so the wait is about 7
// seconds at most.
void PrintServer::stop() {
    running_ = false;
    if (cupsd_.state() == QProcess::NotRunning) return;
    const qint64 pid = cupsd_.processId();
    if (pid > 0) ::kill(pid_t(pid), SIGTERM);
    if (!cupsd_.waitForFinished(5000) && pid > 0) {
        ::kill(pid_t(pid), SIGKILL);
        cupsd_.waitForFinished(2000);
    }
}

PrintServer::Queue PrintServer::queue(const QString& name) const {
    Queue q;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer_uri(name).constData());
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    // Status codes 0 to 2 are successes; not-found, 0x0406, lies above them. The defaults are also
    // returned when no server answers, so exists being false does not prove that a running server
    // lacks the queue.
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) return q;
    q.exists = true;
    q.info = text_of(response.get(), "printer-info");
    q.location = text_of(response.get(), "printer-location");
    q.device = text_of(response.get(), "device-uri");
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-is-accepting-jobs",
                                              IPP_TAG_BOOLEAN))
        q.accepting = ippGetBoolean(a, 0);
    if (ipp_attribute_t* a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        q.state = ippGetInteger(a, 0);
    return q;
}

QString PrintServer::default_printer() const {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) return {};
    return text_of(response.get(), "printer-name");
}

// Uses the operation that adds or modifies, so an unknown name asks for a new queue. It falls
// under the policy's @SYSTEM limit, and a refusal fails the running test as well as returning
// false.
bool PrintServer::set_device(const QString& name, const QString& uri) const {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer_uri(name).constData());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                 uri.toUtf8().constData());
    Ipp response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING) {
        ADD_FAILURE() << "set_device: " << cupsLastErrorString();
        return false;
    }
    return true;
}

SilentPrintServer::SilentPrintServer() {
    listener_.listen(QHostAddress::LocalHost);
    // Connections wait in the listener's backlog, accepted by the system and never read.
    listener_.setMaxPendingConnections(1000);
    const QByteArray address = "127.0.0.1:" + QByteArray::number(listener_.serverPort());
    cupsSetServer(address.constData());
}

SilentPrintServer::~SilentPrintServer() {
    cupsSetServer(nullptr);
    ippSetPort(631); // the address above set the port too
}

} // namespace testsupport
