/*
 * Fetches the main window from the form registry by name and hands it out as a MainWindowFace,
 * throwing when that cannot be done.
 */
#include "startup/mainwindowface.h"
#include "platform/error.h"
#include "platform/forms.h"

namespace {

// The registry's name of the main window.
const QString main_window = QStringLiteral("setup");

} // namespace

MainWindowFace* MainWindowFace::if_loaded() {
    return forms::is_loaded(main_window) ? &load() : nullptr;
}

MainWindowFace& MainWindowFace::load() {
    QWidget* w = forms::get(main_window);
    if (!w) throw AppError(err::General, "The form " + main_window + " closed as it loaded.");
    // MainWindowFace does not derive from QWidget, so this cast across needs the run-time check.
    auto* face = dynamic_cast<MainWindowFace*>(w);
    if (!face) throw AppError(err::General, "The form " + main_window + " is not the main window.");
    return *face;
}
