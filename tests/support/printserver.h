#pragma once
// A private print server for one test: cupsd with its own configuration and folders under a
// temporary folder, listening on a socket there, started as a child and stopped by its pid.
// libcups in this process is pointed at it for the server's lifetime. Two failing setups come
// with it: no server at all, and a server that refuses to add printers; stop() leaves a server
// that was there and is gone.
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

namespace testsupport {

class PrintServer {
  public:
    enum class Kind {
        Allowing, // adding printers is allowed to the test's user
        Refusing, // adding printers needs a group the test's user is not in
        Absent,   // no server: libcups is pointed at a socket nobody listens on
    };
    explicit PrintServer(Kind kind = Kind::Allowing);
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // Whether the server answers (always false for Absent); why not, when it does not.
    bool running() const { return running_; }
    const QString& failure() const { return failure_; }

    struct Queue {
        bool exists = false;
        QString info, location, device;
        bool accepting = false;
        int state = 0; // 3 idle, 4 processing, 5 stopped
    };
    // A queue as the server reports it.
    Queue queue(const QString& name) const;
    // The server's default printer, empty when it has none.
    QString default_printer() const;
    // Points a queue at another device, as an installation does.
    bool set_device(const QString& queue, const QString& uri) const;
    // Stops the server by its pid; libcups stays pointed at its socket, where nobody answers.
    void stop();

  private:
    bool start(Kind kind);
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_;
    QString failure_;
    bool running_ = false;
};

// A print server that takes the connection and never answers: a listener on the loopback that
// nothing reads from. libcups in this process is pointed at it for its lifetime.
class SilentPrintServer {
  public:
    SilentPrintServer();
    ~SilentPrintServer();
    SilentPrintServer(const SilentPrintServer&) = delete;
    SilentPrintServer& operator=(const SilentPrintServer&) = delete;
    bool listening() const { return listener_.isListening(); }

  private:
    QTcpServer listener_;
};

} // namespace testsupport
