#include "schedules/numberpick.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "schedules/frmfaxbook.h"
#include "startup/User.h"
#include <QDialog>

std::optional<QString> pick_number(const QString& mode) {
    User::picker_mode = mode;
    frmfaxbook& picker = forms::form<frmfaxbook>();
    // With nothing to offer the picker unloads itself while it loads.
    if (!forms::loaded<frmfaxbook>()) return std::nullopt;
    if (ui::show_modal(&picker) != QDialog::Accepted) return std::nullopt;
    return User::picked_number;
}
