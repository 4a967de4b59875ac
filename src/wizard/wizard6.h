#pragma once
// The wizard's schedule question: set up a delivery schedule now, or go on to the greeting.
#include "wizard/wizardpage.h"

class QRadioButton;

class wizard6 : public WizardPage {
    Q_OBJECT
  public:
    wizard6();
    static QString form_name() { return QStringLiteral("wizard6"); }
    bool next_checks(QString& go) override;

    QRadioButton* scheduleyes;
    QRadioButton* scheduleno;
};
