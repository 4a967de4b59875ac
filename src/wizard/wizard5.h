#pragma once
// The wizard's page after an originator was stored: add another, or go on to the schedule.
#include "wizard/wizardpage.h"

class QRadioButton;

class wizard5 : public WizardPage {
    Q_OBJECT
  public:
    wizard5();
    static QString form_name() { return QStringLiteral("wizard5"); }
    void Form_Load() override;
    bool next_checks(QString& go) override;

    QLabel* Label8;
    QRadioButton* nomore;
    QRadioButton* addmore;
};
