#pragma once
// The welcome page of the personal setup wizard. It reads and stores nothing.
#include "wizard/wizardpage.h"

class wizard : public WizardPage {
    Q_OBJECT
  public:
    wizard();
    static QString form_name() { return QStringLiteral("wizard"); }
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
};
