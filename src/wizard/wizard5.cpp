/*
 * Confirms the originator just added and asks whether another should follow. The name comes from
 * User::wizard_originator, left there by the page where it was chosen.
 */
#include "wizard/wizard5.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/User.h"
#include <QLabel>
#include <QRadioButton>

wizard5::wizard5() : WizardPage(form_name()) {
    Label8 = text("Label8", QString(), 120, 240, 4815, 960, 9.75, true);
    text("Label9", "Would you like to expand your criteria by adding another originator?", 120,
         1560, 4815, 600, 9.75);
    nomore = option("nomore", "No, my filtering criteria is complete.", 360, 2400, 4575, 480);
    addmore = option("addmore", "Yes, I would like to go back and add another originator.", 360,
                     2880, 4575, 480);
    nomore->setChecked(true);
}

void wizard5::Form_Load() {
    WizardPage::Form_Load();
    Label8->setText(User::wizard_originator +
                    " has been successfully added to your Notavo! filtering criteria.");
}

bool wizard5::next_checks(QString& go) {
    // Naming a page in go sends the wizard back there; left alone, go keeps the usual next page.
    if (addmore->isChecked()) go = "wizard3";
    return true;
}
