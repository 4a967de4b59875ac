/*
 * Runs MhAddPrinterDriver and MhAddPrinter against a PrintServer that the test creates for itself,
 * then asks that server which queue resulted. The calls take no server argument, so the server
 * object has to exist first, and its kind (ordinary, absent or refusing) decides the outcome. Zero
 * means failure, and the reason is then read from faxprinter::last_failure.
 */
#include "platform/faxprinter.h"
#include "support/printserver.h"
#include <gtest/gtest.h>

using testsupport::PrintServer;

namespace {

const QString printer = QStringLiteral("Notavo! Fax Printer");
const QString monitor = QStringLiteral("Notavo! Monitor");

// Characters outside the ASCII letters and digits are dropped, not replaced: "Fax 2 / Büro" loses
// its spaces, the slash and the ü and becomes Fax2Bro, not Fax2Buro. A name made of punctuation
// alone gives an empty queue name.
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
    EXPECT_TRUE(faxprinter::last_failure().isEmpty());
    const PrintServer::Queue q = server.queue("NotavoFaxPrinter");
    ASSERT_TRUE(q.exists);
    // The full printer name with its spaces and exclamation mark survives only as the queue's info
    // text; the monitor name becomes its location.
    EXPECT_EQ(q.info, printer);
    EXPECT_EQ(q.location, monitor);
    EXPECT_EQ(q.device, "file:///dev/null");
    EXPECT_TRUE(q.accepting);
    EXPECT_EQ(q.state, 3);
    EXPECT_TRUE(server.default_printer().isEmpty());
}

TEST(FaxPrinter, ASecondRunKeepsTheDeviceTheInstallationGaveTheQueue) {
    PrintServer server;
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    ASSERT_NE(MhAddPrinter(printer, monitor), 0) << faxprinter::last_failure().toStdString();
    // Changing the device between the two runs exposes a second run that would reset it. The
    // location, in contrast, has to follow the new monitor name.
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

TEST(FaxPrinter, AServerThatRefusesSaysWhichGroupIsNeeded) {
    PrintServer server(PrintServer::Kind::Refusing);
    ASSERT_TRUE(server.running()) << server.failure().toStdString();
    // A refusing server still answers, so the driver step succeeds; the refusal first shows when
    // the queue is added.
    EXPECT_NE(MhAddPrinterDriver(), 0) << faxprinter::last_failure().toStdString();
    EXPECT_EQ(MhAddPrinter(printer, monitor), 0);
    EXPECT_TRUE(faxprinter::last_failure().contains("lpadmin"))
        << faxprinter::last_failure().toStdString();
    EXPECT_FALSE(server.queue("NotavoFaxPrinter").exists);
}

} // namespace
