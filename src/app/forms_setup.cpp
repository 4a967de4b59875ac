#include "app/forms_setup.h"
#include "admin/admin.h"
#include "admin/frmperson.h"
#include "contacts/frmfaxtech.h"
#include "contacts/outside.h"
#include "contacts/techsupportbox.h"
#include "contacts/unimsg.h"
#include "install/installforms.h"
#include "personal/setup.h"
#include "platform/forms.h"
#include "schedules/frmemailsch.h"
#include "schedules/frmintervals.h"
#include "schedules/newnumber.h"
#include "settings/settingsforms.h"
#include "wizard/frmttstest.h"
#include "wizard/frmvoicemail.h"
#include "wizard/wizardforms.h"

void register_forms() {
    register_install_forms();
    // The Administrator Utility places itself from the main window, which it may load first.
    forms::register_factory("setup", [] { return new setup(); });
    forms::register_factory("admin", [] { return new admin(); });
    forms::register_factory("frmperson", [] { return new frmperson(); });
    register_wizard_forms();
    forms::register_factory("unimsg", [] { return new unimsg; });
    register_settings_forms();
    forms::register_factory("frmvoicemail", [] { return new frmvoicemail(); });
    forms::register_factory("frmemailsch", [] { return new frmemailsch; });
    forms::register_factory("techsupportbox", [] { return new techsupportbox; });
    forms::register_factory("frmfaxtech", [] { return new frmfaxtech; });
    forms::register_factory("frmttstest", [] { return new frmttstest(); });
    forms::register_factory("frmintervals", [] { return new frmintervals; });
    forms::register_factory(newnumber::form_name(), [] { return new newnumber(); });
    forms::register_factory(outside::form_name(), [] { return new outside(); });
}
