#include "platform/faxprinter.h"
#include <QDeadlineTimer>
#include <cups/cups.h>
#include <memory>

namespace {

// Shared by both installer calls and overwritten by the next one, so a caller should read it
// before calling again.
QString failure;

// A print server on this machine answers at once; one that does not answer within this time,
// from the connection to the last reply of a call, is told as absent rather than leaving the
// user under the hourglass.
constexpr int answer_wait_ms = 3000;
// How often libcups asks whether to go on waiting for a reply.
constexpr double wait_check_s = 0.25;
QDeadlineTimer deadline;

const QString no_server = QStringLiteral("No print server answered");
const QString not_allowed =
    QStringLiteral("Adding printers on this computer needs membership of the lpadmin group");
const QString refused = QStringLiteral("The print server refused the request: ");

// Refuses every password prompt: a refusal comes back as a failure, never as a question on
// a terminal.
const char* no_password(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}
int wait_on(http_t*, void*) {
    return deadline.hasExpired() ? 0 : 1;
}

struct HttpClose {
    void operator()(http_t* h) const { httpClose(h); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
struct IppDelete {
    void operator()(ipp_t* p) const { ippDelete(p); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// Always returns 0, so that a caller can store the reason and leave in one statement.
int fail(const QString& why) {
    failure = why;
    return 0;
}

// Starts a call's time to answer.
Http connect_server() {
    deadline = QDeadlineTimer(answer_wait_ms);
    cupsSetPasswordCB2(no_password, nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                int(deadline.remainingTime()), nullptr);
    if (http) httpSetTimeout(http, wait_check_s, wait_on, nullptr);
    return Http(http);
}

// The reason of a request that did not succeed. Without a response there is no IPP status,
// and libcups's error text then describes the connection (as "Success" after a wait that timed
// out), not the server's answer: a server that sent no HTTP status either did not answer.
QString refusal(http_t* http, ipp_t* response) {
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return not_allowed;
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return no_server;
    default:
        break;
    }
    if (response) {
        const char* text = cupsLastErrorString();
        return refused +
               QString::fromUtf8(text && *text ? text : ippErrorString(ippGetStatusCode(response)));
    }
    const http_status_t status = httpGetStatus(http);
    if (status >= HTTP_STATUS_BAD_REQUEST) return refused + QString::fromUtf8(httpStatus(status));
    return no_server;
}

bool succeeded(ipp_t* response) {
    // No response at all counts as failure; the IPP success codes lie at the bottom of the range,
    // up to the one compared here.
    return response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
}

bool not_found(ipp_t* response) {
    return response && ippGetStatusCode(response) == IPP_STATUS_ERROR_NOT_FOUND;
}

QByteArray printer_uri(const QByteArray& queue) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    return QByteArray(uri);
}

// Unknown is kept apart from Absent so that a failed lookup is not taken for a missing queue,
// which would give an existing queue a new device.
enum class Queue { Present, Absent, Unknown };

// Unknown leaves the reason in `why`.
Queue find_queue(http_t* http, const QByteArray& uri, QString& why) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    Ipp response(cupsDoRequest(http, request, "/"));
    if (succeeded(response.get())) return Queue::Present;
    if (not_found(response.get())) return Queue::Absent;
    why = refusal(http, response.get());
    return Queue::Unknown;
}

} // namespace

int MhAddPrinterDriver() {
    failure.clear();
    Http http = connect_server();
    if (!http) return fail(no_server);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 1);
    Ipp response(cupsDoRequest(http.get(), request, "/"));
    // A server without any queue answers "not found", which is an answer all the same.
    if (!succeeded(response.get()) && !not_found(response.get()))
        return fail(refusal(http.get(), response.get()));
    return 1;
}

int MhAddPrinter(const QString& printer_name, const QString& monitor_name) {
    failure.clear();
    const QByteArray queue = faxprinter::queue_name(printer_name).toLatin1();
    if (queue.isEmpty()) return fail(QStringLiteral("The printer name has no letters or digits"));
    Http http = connect_server();
    if (!http) return fail(no_server);
    const QByteArray uri = printer_uri(queue);
    QString why;
    const Queue before = find_queue(http.get(), uri, why);
    if (before == Queue::Unknown) return fail(why);

    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr,
                 printer_name.toUtf8().constData());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-location", nullptr,
                 monitor_name.toUtf8().constData());
    // A queue made earlier keeps the device the installation gave it.
    if (before == Queue::Absent)
        ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr,
                     "file:///dev/null");
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    Ipp response(cupsDoRequest(http.get(), request, "/admin/"));
    if (!succeeded(response.get())) return fail(refusal(http.get(), response.get()));

    // Only a queue the server now reports counts as installed.
    const Queue after = find_queue(http.get(), uri, why);
    if (after != Queue::Present)
        return fail(after == Queue::Absent
                        ? QStringLiteral("The print server did not keep the printer")
                        : why);
    return 1;
}

namespace faxprinter {

QString last_failure() {
    return failure;
}

QString queue_name(const QString& printer_name) {
    QString queue;
    // The range test comes with the letter test because isLetterOrNumber() also accepts letters
    // outside ASCII. "Fax Printer #2" becomes "FaxPrinter2", and a name without ASCII letters or
    // digits becomes empty, which MhAddPrinter() refuses.
    for (QChar c : printer_name)
        if (c.unicode() < 128 && c.isLetterOrNumber()) queue += c;
    return queue;
}

} // namespace faxprinter
