#include "app/application.h"
#include "app/forms_setup.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/titlebox.h"
#include "store/datasource.h"

NotavoApplication::NotavoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName("notavo");
    // The desktop matches the program's windows to its installed entry and icon by this name.
    setDesktopFileName(QStringLiteral(NOTAVO_APP_ID));
    // The login box closes before the main window opens, and closes itself during its own
    // load on a first install: no window showing must not end the program.
    setQuitOnLastWindowClosed(false);
}

bool NotavoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        report_unhandled(e);
    } catch (...) {
        log_error("unhandled ", 0, "Unknown failure.");
        ui::msg_box("Unknown failure.", QMessageBox::Ok, QMessageBox::Critical);
    }
    return false;
}

void start_program() {
    // A row typed into a window that goes away is stored then; a failure there is logged.
    DataSource::on_unload_failure = [](const std::exception& e) {
        auto info = error_info(e);
        log_error("form_unload ", info.number, info.text);
    };
    register_forms();
    titlebox::show_first();
}
