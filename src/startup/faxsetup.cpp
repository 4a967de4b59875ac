/*
 * Installs the fax printer in two dependent steps and tells the user the outcome.
 * setup_fax_printer makes the calls and records which step returned 0, without showing anything;
 * install_fax_printer adds the wait cursor and the message boxes.
 */
#include "startup/faxsetup.h"
#include "platform/faxprinter.h"
#include "platform/ui.h"
#include <optional>

namespace {

const QString printer_name = QStringLiteral("Notavo! Fax Printer");
const QString monitor_name = QStringLiteral("Notavo! Monitor");

} // namespace

FaxSetup setup_fax_printer() {
    FaxSetup result;
    if (MhAddPrinterDriver() == 0) {
        result.failed = FaxSetup::Step::Driver;
        // Fetched straight after the call that returned 0, before another installer call is made.
        result.reason = faxprinter::last_failure();
        return result;
    }
    if (MhAddPrinter(printer_name, monitor_name) == 0) {
        result.failed = FaxSetup::Step::Printer;
        result.reason = faxprinter::last_failure();
    }
    return result;
}

void install_fax_printer() {
    // Held in an optional so that reset() can end it before the success box; on failure it lasts
    // until the return, after the box.
    std::optional<ui::WaitCursor> hourglass(std::in_place);
    const FaxSetup result = setup_fax_printer();
    if (!result.ok()) {
        const QString what = result.failed == FaxSetup::Step::Driver
                                 ? QStringLiteral("Printer Driver Installation Failed")
                                 : QStringLiteral("Printer Installation Failed");
        ui::msg_box(what + "\n\n" + result.reason, QMessageBox::Ok, QMessageBox::Critical,
                    "Error!");
        return;
    }
    hourglass.reset();
    ui::msg_box("Printer driver and printer successfully installed.  Before you call Notavo!, you "
                "should go to your PRINTER setup screen (Click START, SETTINGS, PRINTERS) and set "
                "the Fax printer as you default printer",
                QMessageBox::Ok, QMessageBox::Information, "Success!");
}
