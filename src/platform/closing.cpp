/*
 * Unloads by object name forms that closing would merely hide; closes the rest.
 */
#include "platform/closing.h"
#include "platform/forms.h"
#include <QDialog>

void forms::close_form(QWidget* form) {
    if (!form) return;
    if (!form->testAttribute(Qt::WA_DeleteOnClose)) {
        unload(form->objectName());
        return;
    }
    // done() bypasses reject(), which close() would call.
    if (auto* dialog = qobject_cast<QDialog*>(form))
        dialog->done(QDialog::Rejected);
    else
        form->close();
}
