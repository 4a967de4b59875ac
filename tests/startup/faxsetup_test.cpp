/*
 * Runs the set-up of the fax printer against print servers that are absent, refuse, allow, have
 * stopped or never answer. Two tests go through install_fax_printer() and judge it by its single
 * message box, which Messages catches in place of a user; the last calls setup_fax_printer() and
 * reads the failed step and the reason. In each test the server is put up first, then the recorder
 * where there is one, and only then comes the call.
 */
#include "startup/faxsetup.h"
#include "platform/ui.h"
#include "support/printserver.h"
#include <QApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

using testsupport::PrintServer;
using testsupport::SilentPrintServer;

namespace {

// Records each message box with whether the hourglass was up while it showed.
class Messages {
  public:
    // The hook points back at this object, so the destructor must put the former one back;
    // otherwise the next message box would write to a dead object.
    Messages() : outer_(ui::message_box_hook()) {
        ui::set_message_box_hook([this](const ui::MessageBoxCall& call) {
            // The cursor is read at the moment of the box, since it is gone by the time the call
            // returns.
            shown.push_back({call.text, call.title, QApplication::overrideCursor() != nullptr});
            return QMessageBox::Ok;
        });
    }
    ~Messages() { ui::set_message_box_hook(outer_); }
    struct Shown {
        QString text, title;
        bool hourglass;
    };
    std::vector<Shown> shown;

  private:
    ui::MessageBoxHook outer_;
};

TEST(FaxSetup, EachOutcomeToldWithTheHourglassAsTheProcedureHasIt) {
    const struct {
        PrintServer::Kind kind;
        const char* text;
        const char* title;
        bool hourglass;
    } cases[] = {
        {PrintServer::Kind::Absent, "Printer Driver Installation Failed\n\nNo print server answered",
         "Error!", true},
        {PrintServer::Kind::Refusing, "Printer Installation Failed\n\nAdding printers", "Error!",
         true},
        {PrintServer::Kind::Allowing, "Printer driver and printer successfully installed.",
         "Success!", false},
    };
    for (const auto& c : cases) {
        PrintServer server(c.kind);
        if (c.kind != PrintServer::Kind::Absent) {
            ASSERT_TRUE(server.running()) << server.failure().toStdString();
        }
        Messages messages;
        install_fax_printer();
        ASSERT_EQ(messages.shown.size(), 1u) << c.text;
        // Only the start is compared, as a server's own reason can follow.
        EXPECT_TRUE(messages.shown[0].text.startsWith(c.text))
            << messages.shown[0].text.toStdString();
        EXPECT_EQ(messages.shown[0].title, c.title);
        EXPECT_EQ(messages.shown[0].hourglass, c.hourglass) << c.text;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.text;
        EXPECT_EQ(server.queue("NotavoFaxPrinter").exists, c.kind == PrintServer::Kind::Allowing);
    }
}

// A server that is gone or never answers: told as absent under the hourglass, about three
// seconds after the button at most.
TEST(FaxSetup, NoAnswerIsToldQuicklyWithTheHourglass) {
    for (const bool silent : {false, true}) {
        // Only the server the round needs is built, and it lives until the end of the round.
        std::optional<PrintServer> stopped;
        std::optional<SilentPrintServer> listener;
        if (silent) {
            listener.emplace();
            ASSERT_TRUE(listener->listening());
        } else {
            stopped.emplace();
            ASSERT_TRUE(stopped->running()) << stopped->failure().toStdString();
            stopped->stop();
        }
        Messages messages;
        QElapsedTimer took;
        took.start();
        install_fax_printer();
        const qint64 ms = took.elapsed();
        ASSERT_EQ(messages.shown.size(), 1u) << silent;
        EXPECT_EQ(messages.shown[0].text.toStdString(),
                  "Printer Driver Installation Failed\n\nNo print server answered");
        EXPECT_TRUE(messages.shown[0].hourglass) << silent;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << silent;
        // The limit of 4000 leaves one second over the three told above.
        EXPECT_LT(ms, 4000) << silent;
    }
}

TEST(FaxSetup, SaysWhichStepFailed) {
    {
        PrintServer none(PrintServer::Kind::Absent);
        const FaxSetup r = setup_fax_printer();
        EXPECT_EQ(r.failed, FaxSetup::Step::Driver);
        EXPECT_EQ(r.reason, "No print server answered");
    }
    {
        PrintServer refusing(PrintServer::Kind::Refusing);
        ASSERT_TRUE(refusing.running()) << refusing.failure().toStdString();
        const FaxSetup r = setup_fax_printer();
        // The driver step passed here, so a refusal of the printer is told apart from a server
        // that is not there.
        EXPECT_EQ(r.failed, FaxSetup::Step::Printer);
        EXPECT_TRUE(r.reason.contains("lpadmin"));
    }
}

} // namespace
