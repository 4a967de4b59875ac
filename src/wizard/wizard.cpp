/*
 * Fills the wizard's opening page with a red heading, an account of what the setup does and a blue
 * line that points to NEXT; it adds no handlers, so moving between pages is left to WizardPage.
 */
#include "wizard/wizard.h"
#include <QLabel>
#include <QPushButton>

wizard::wizard() : WizardPage(form_name()) {
    Label1 = text("Label1", "Welcome to the Notavo! Personal Setup Wizard! ", 120, 240, 4815, 900);
    // The heading passes no size to text(), unlike the two labels below with their 9.75, and gets
    // its whole font here.
    QFont heading("Arial");
    heading.setPointSizeF(14.25);
    heading.setBold(true);
    Label1->setFont(heading);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setStyleSheet("color: red;");
    Label2 = text("Label2",
                  "This Wizard will take you through the process of setting up your Notavo! "
                  "account, one step at a time, making it easier to enjoy the benefits of getting "
                  "your email through your telephone, fax machine or pager.  Any portion of the "
                  "input you provide in this Wizard session may be changed from the main "
                  "interface at any time.",
                  120, 1320, 4815, 1800, 9.75);
    Label3 = text("Label3", "Click on the NEXT button to begin!", 120, 3480, 4815, 400, 9.75, true);
    Label3->setStyleSheet("color: blue;");
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}
