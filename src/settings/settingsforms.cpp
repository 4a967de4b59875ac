/*
 * Gives the form registry a factory for each installation-wide dialog, under the dialog's name as
 * a string; a dialog is built only when its factory is called.
 */
#include "settings/settingsforms.h"
#include "platform/forms.h"
#include "settings/frmadminvm.h"
#include "settings/frmattach.h"
#include "settings/frmemaillist.h"
#include "settings/frmsysdef.h"
#include "settings/frmsysparams.h"
#include "settings/pagesrvc.h"

void register_settings_forms() {
    // The name has to equal the text that frmsysparams::form_name() returns, and likewise for
    // pagesrvc below.
    forms::register_factory("frmsysparams", [] { return new frmsysparams(); });
    forms::register_factory("frmsysdef", [] { return new frmsysdef(); });
    forms::register_factory("frmadminvm", [] { return new frmadminvm(); });
    forms::register_factory("frmattach", [] { return new frmattach(); });
    forms::register_factory("frmext", [] { return new frmext(); });
    forms::register_factory("frmemaillist", [] { return new frmemaillist(); });
    forms::register_factory("sysmail", [] { return new sysmail(); });
    forms::register_factory("pagesrvc", [] { return new pagesrvc(); });
}
