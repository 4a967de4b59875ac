#pragma once
// Installing the Notavo fax printer: the driver step, then the printer step.
#include <QString>

struct FaxSetup {
    enum class Step { None, Driver, Printer };
    Step failed = Step::None; // the step that returned 0
    QString reason;           // why it did
    bool ok() const { return failed == Step::None; }
};

// Makes the two installer calls in order with the Notavo printer and monitor names; the
// printer step runs only after the driver step succeeded.
FaxSetup setup_fax_printer();

// The installation as the System-wide parameters dialog runs it: under the hourglass, a
// failure told while the hourglass is still up, the success told after it is gone.
void install_fax_printer();
