#pragma once
// The wizard's finish page: Finish ends the wizard and has the main window list the user's
// filters afresh.
#include "wizard/wizardpage.h"

class wizard12 : public WizardPage {
    Q_OBJECT
  public:
    wizard12();
    static QString form_name() { return QStringLiteral("wizard12"); }
    void finishbutton_Click();

    QLabel* Label23;
    QLabel* Label25_0;
    QLabel* Label25_1;
};
