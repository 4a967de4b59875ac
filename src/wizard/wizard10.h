#pragma once
// The wizard's greeting page: the greeting recorder on a wizard page.
#include "wizard/wizardpage.h"

class DataSource;
class GreetingRecorder;

class wizard10 : public WizardPage {
    Q_OBJECT
  public:
    wizard10();
    static QString form_name() { return QStringLiteral("wizard10"); }
    void Form_Load() override;
    void backbutton_Click() override;
    bool next_checks(QString& go) override;

    QLabel* Label33;
    QLabel* Label1;
    GreetingRecorder* recorder;
    QLabel* Label38; // the elapsed count
    QLabel* Label39; // "seconds"
    DataSource* Data1;

  protected:
    void Form_Unload() override;
};
