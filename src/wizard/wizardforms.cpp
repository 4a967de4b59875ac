/*
 * Registers the wizard's page classes under their own form names, so that the names in the route
 * table can be turned into windows.
 */
#include "wizard/wizardforms.h"
#include "platform/forms.h"
#include "wizard/wizard.h"
#include "wizard/wizard10.h"
#include "wizard/wizard11.h"
#include "wizard/wizard12.h"
#include "wizard/wizard2.h"
#include "wizard/wizard3.h"
#include "wizard/wizard4.h"
#include "wizard/wizard5.h"
#include "wizard/wizard6.h"
#include "wizard/wizard7.h"
#include "wizard/wizard8.h"
#include "wizard/wizard9.h"

namespace {

// F needs a static form_name and a default constructor; the factory makes a new page per call.
template <class F> void add() {
    forms::register_factory(F::form_name(), [] { return new F; });
}

} // namespace

void register_wizard_forms() {
    add<wizard>();
    add<wizard2>();
    add<wizard3>();
    add<wizard4>();
    add<wizard5>();
    add<wizard6>();
    add<wizard7>();
    add<wizard8>();
    add<wizard9>();
    add<wizard10>();
    add<wizard11>();
    add<wizard12>();
}
