#pragma once
// The fax printer installer: a print queue on the print server that libcups finds (the
// CUPS_SERVER setting, the client configuration, else the local server). Both calls return 0
// for failure and another value for success; the reason of the last 0 is kept for the caller.
// Nothing here prompts for a password or makes a printer the default.
#include <QString>

// Checks that a print server answers within a bounded wait. The queue is raw, so there is no
// driver file to install.
int MhAddPrinterDriver();
// Adds or changes the queue named by the printer name's ASCII letters and digits, with the
// printer name as its description and the monitor name as its location, enabled and accepting
// jobs. A new queue prints to file:///dev/null until the installation points it at the
// device that takes the faxes; an existing queue keeps its device.
int MhAddPrinter(const QString& printer_name, const QString& monitor_name);

namespace faxprinter {

// Why the last call that returned 0 failed (empty after a success).
QString last_failure();
// The queue name of a printer name: its ASCII letters and digits.
QString queue_name(const QString& printer_name);

} // namespace faxprinter
