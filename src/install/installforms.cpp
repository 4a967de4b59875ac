/*
 * Fills the form registry with one factory for each of the nine wizard pages, keyed by the page's
 * own form_name(). A factory makes a new page on the heap at each call.
 */
#include "install/installforms.h"
#include "install/velk0.h"
#include "install/velk1.h"
#include "install/velk2.h"
#include "install/velk3.h"
#include "install/velk4.h"
#include "install/velk5.h"
#include "install/velk6.h"
#include "install/velk7.h"
#include "install/velk8.h"
#include "platform/forms.h"

namespace {
template <class F> void add() {
    forms::register_factory(F::form_name(), [] { return new F(); });
}
} // namespace

void register_install_forms() {
    add<velk1>();
    add<velk0>();
    add<velk2>();
    add<velk3>();
    add<velk7>();
    add<velk5>();
    add<velk6>();
    add<velk8>();
    add<velk4>();
}
