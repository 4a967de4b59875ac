/*
 * Runs the fax printer installation against print servers made for the test: one that allows
 * changes, one that refuses them, one that is silent and one that is absent or stopped.
 * MhAddPrinterDriver() and MhAddPrinter() report success as a value other than 0, and
 * faxprinter::last_failure() holds the reason when they fail. Tests read that reason right after
 * the call it belongs to, then ask the server itself what the queue looks like.
 */
#include "platform/faxprinter.h"
#include "support/printserver.h"
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>

using testsupport::PrintServer;
using testsupport::SilentPrintServer;

namespace {

const QString printer = QStringLiteral("Notavo! Fax Printer");
const QString monitor = QStringLiteral("Notavo! Monitor");

// Other characters are dropped and not replaced by a near letter, so "Büro" becomes "Bro". A name
// without any letter or digit gives an empty queue name.
TEST(FaxPrinter, QueueNameKeepsAsciiLettersAndDigits) {
    const struct {
        const char* name;
        const char* queue;
    } cases[] = {{"Notavo! Fax Printer", "NotavoFaxPrinter"},
                 {"Fax 2 / Büro", "Fax2Bro"},
                 {"!; '\"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(faxprinter::queue_name(QString::fromUtf8(c.name)), QString::fromUtf8(c.queue))
            << c.name;
}

TEST(FaxPrinter, InstallsAnEnabledRawQueueThatIsNotTheDefault) {
    PrintServer server;
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    EXPECT_NE(MhAddPrinterDriver(), 0) << faxprinter::last_failure().toStdString();
    EXPECT_NE(MhAddPrinter(printer, monitor), 0) << faxprinter::last_failure().toStdString();
    // The reason must be empty after a success, so callers can't pick up an old one.
    EXPECT_TRUE(faxprinter::last_failure().isEmpty());
    const PrintServer::Queue q = server.queue("NotavoFaxPrinter");
    ASSERT_TRUE(q.exists);
    EXPECT_EQ(q.info, printer);
    EXPECT_EQ(q.location, monitor);
    // A new queue gets a device that discards its data, until the installation assigns another.
    EXPECT_EQ(q.device, "file:///dev/null");
    EXPECT_TRUE(q.accepting);
    EXPECT_EQ(q.state, 3);
    EXPECT_TRUE(server.default_printer().isEmpty());
}

TEST(FaxPrinter, ASecondRunKeepsTheDeviceTheInstallationGaveTheQueue) {
    PrintServer server;
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    ASSERT_NE(MhAddPrinter(printer, monitor), 0) << faxprinter::last_failure().toStdString();
    // Stands for someone giving the queue a real device after the first run. The second run may
    // update the location but has to leave this device in place.
    ASSERT_TRUE(server.set_device("NotavoFaxPrinter", "ipp://192.0.2.1/printers/fax"));
    ASSERT_NE(MhAddPrinter(printer, "Another monitor"), 0);
    const PrintServer::Queue q = server.queue("NotavoFaxPrinter");
    EXPECT_EQ(q.device, "ipp://192.0.2.1/printers/fax");
    EXPECT_EQ(q.location, "Another monitor");
}

TEST(FaxPrinter, NoServerIsAFailureWithItsReason) {
    PrintServer none(PrintServer::Kind::Absent);
    EXPECT_EQ(MhAddPrinterDriver(), 0);
    EXPECT_EQ(faxprinter::last_failure(), "No print server answered");
    EXPECT_EQ(MhAddPrinter(printer, monitor), 0);
    EXPECT_EQ(faxprinter::last_failure(), "No print server answered");
}

// Each call is over in about three seconds whatever the server does, and says what happened: a
// server that gave no answer is never reported with a reason it did not give.
TEST(FaxPrinter, EachCallEndsQuicklyWithWhatTheServerDid) {
    // Stopped had a server that is gone, Silent accepts connections without answering, and
    // Refusing answers but denies the change. In the last case the driver step still succeeds and
    // only the printer step fails, hence the separate columns.
    enum class Server { Stopped, Silent, Refusing };
    const struct {
        const char* name;
        Server server;
        bool driver;         // whether the driver step succeeds
        const char* printer; // the printer step's failure (start of it)
    } cases[] = {
        {"stopped", Server::Stopped, false, "No print server answered"},
        {"silent", Server::Silent, false, "No print server answered"},
        {"refusing", Server::Refusing, true, "Adding printers on this computer needs"},
    };
    for (const auto& c : cases) {
        // At most one of the two is filled in a round. Both are destroyed at its end, so the next
        // case starts without the server of the one before.
        std::optional<PrintServer> cupsd;
        std::optional<SilentPrintServer> silent;
        if (c.server == Server::Silent) {
            silent.emplace();
            ASSERT_TRUE(silent->listening());
        } else {
            cupsd.emplace(c.server == Server::Refusing ? PrintServer::Kind::Refusing
                                                       : PrintServer::Kind::Allowing);
            ASSERT_TRUE(cupsd->running()) << cupsd->failure().toStdString();
            // Started first and then stopped, so the calls meet a server that has gone away rather
            // than one that never existed.
            if (c.server == Server::Stopped) cupsd->stop();
        }
        QElapsedTimer took;
        took.start();
        const int driver = MhAddPrinterDriver();
        // restart() returns the time so far and sets the clock back to zero, so the two steps are
        // timed separately.
        const qint64 driver_ms = took.restart();
        EXPECT_EQ(driver != 0, c.driver)
            << c.name << ": " << faxprinter::last_failure().toStdString();
        if (!c.driver) {
            EXPECT_EQ(faxprinter::last_failure().toStdString(), "No print server answered")
                << c.name;
        }
        EXPECT_EQ(MhAddPrinter(printer, monitor), 0) << c.name;
        const qint64 printer_ms = took.elapsed();
        EXPECT_TRUE(faxprinter::last_failure().startsWith(c.printer))
            << c.name << ": " << faxprinter::last_failure().toStdString();
        // A failure whose text speaks of success would hide what went wrong.
        EXPECT_FALSE(faxprinter::last_failure().contains("Success")) << c.name;
        std::cout << c.name << ": driver step " << driver_ms << " ms, printer step " << printer_ms
                  << " ms\n";
        // Leaves a second of room above the three that a call may take.
        EXPECT_LT(driver_ms, 4000) << c.name;
        EXPECT_LT(printer_ms, 4000) << c.name;
    }
}

// The refusal must name the group that may add printers, and it must leave no half-made queue
// behind.
TEST(FaxPrinter, AServerThatRefusesSaysWhichGroupIsNeeded) {
    PrintServer server(PrintServer::Kind::Refusing);
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    EXPECT_NE(MhAddPrinterDriver(), 0) << faxprinter::last_failure().toStdString();
    EXPECT_EQ(MhAddPrinter(printer, monitor), 0);
    EXPECT_TRUE(faxprinter::last_failure().contains("lpadmin"))
        << faxprinter::last_failure().toStdString();
    EXPECT_FALSE(server.queue("NotavoFaxPrinter").exists);
}

} // namespace
