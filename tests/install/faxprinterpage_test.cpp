/*
 * Tests the fax printer page (velk8): Command1 tries to install the printer and reports the
 * outcome in a message box, and nextbutton leads on to velk5. The page stays open after a failure
 * as after a success, so the user can try again.
 */
#include "install/velk8.h"
#include "install_fixture.h"
#include "platform/faxprinter.h"
#include "support/printserver.h"

using namespace testsupport;

using FaxPrinterPageTest = InstallTest;

TEST_F(FaxPrinterPageTest, TheButtonInstallsWithTheSystemDialogsMessagesAndOkGoesOn) {
    begin_installation();
    auto& p = page<velk8>();
    {
        // Scoped, so that the absent print server is gone before the working one starts.
        PrintServer none(PrintServer::Kind::Absent);
        MessageBoxScript boxes;
        boxes.expect("Printer Driver Installation Failed");
        click(p.Command1);
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(boxes.shown()[0].title, "Error!");
    }
    {
        PrintServer server;
        ASSERT_TRUE(server.running()) << server.failure().toStdString();
        MessageBoxScript boxes;
        boxes.expect("Printer driver and printer successfully installed.");
        click(p.Command1);
        EXPECT_TRUE(boxes.done());
        EXPECT_TRUE(server.queue(faxprinter::queue_name("Notavo! Fax Printer")).exists);
    }
    EXPECT_TRUE(p.isVisible());
    ModalScript modals;
    modals.expect("velk5");
    click(p.nextbutton);
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(forms::is_loaded("velk8"));
}
