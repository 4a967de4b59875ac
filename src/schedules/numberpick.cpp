#include "schedules/numberpick.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "schedules/frmfaxbook.h"
#include "startup/User.h"
#include <QDialog>

std::optional<QString> pick_number(const QString& mode) {
    static const bool registered =
        (forms::register_factory(frmfaxbook::form_name(), [] { return new frmfaxbook(); }), true);
    (void)registered;
    User::picker_mode = mode;
    // With nothing to offer the picker unloads itself while it loads (and may be gone already).
    auto* picker = dynamic_cast<frmfaxbook*>(forms::get(frmfaxbook::form_name()));
    if (!picker || !forms::loaded<frmfaxbook>()) return std::nullopt;
    if (ui::show_modal(picker) != QDialog::Accepted) return std::nullopt;
    return User::picked_number;
}
