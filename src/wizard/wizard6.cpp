/*
 * Explains delivery schedules and asks whether to set one up now. next_checks() turns the answer
 * into a route: go stays untouched to enter the schedule pages, or is set to "wizard10" to pass
 * over them, either because the user said no or because there is no schedule row to edit.
 */
#include "wizard/wizard6.h"
#include "platform/named.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "wizard/schedulepage.h"
#include <QLabel>
#include <QRadioButton>

wizard6::wizard6() : WizardPage(form_name()) {
    text("Label1",
         "You now have full access to your email any time you call Notavo! from any touch tone "
         "phone.  Notavo! is also capable of delivering your email to your pager, fax machine, "
         "cell phone or other email address as per a schedule that you set up.  Using such a "
         "schedule, all of your important email (email which meets the filtering criteria you "
         "just set up) will be forwarded to you anywhere.  It is not necessary to set up a "
         "schedule in order to access your email; you may call Notavo! at any time from any "
         "touch tone phone and have your email read to you over the telephone.",
         120, 120, 4815, 2880);
    text("Label2", "Would you like to set up a delivery schedule now?", 120, 3060, 4815, 540, 9.75,
         true);
    scheduleyes = named(new QRadioButton("Yes", Frame1), "scheduleyes");
    ui::place_twips(scheduleyes, 600, 3660, 1200, 315);
    scheduleno = named(new QRadioButton("No", Frame1), "scheduleno");
    ui::place_twips(scheduleno, 600, 4020, 1200, 315);
    scheduleyes->setChecked(true);
}

bool wizard6::next_checks(QString& go) {
    if (scheduleno->isChecked()) {
        go = "wizard10";
        return true;
    }
    // The schedule pages edit the first schedule; without it the wizard goes on without them.
    bool found = false;
    // A failed lookup is logged and leaves found false, so it is treated like a missing schedule.
    Trap trap("wizard6_nextbutton_click ");
    trap([&] { found = schedule_row_exists(); });
    if (!found) {
        ui::msg_box("Your first delivery schedule could not be found, so the wizard goes on with "
                    "your greeting.");
        // The page still lets the user go on: the missing schedule changes the route but doesn't
        // hold up the wizard.
        go = "wizard10";
    }
    return true;
}
