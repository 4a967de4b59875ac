#pragma once
// The wizard's schedule date page: all dates, or a date range.
#include "startup/scheduledates.h"
#include "wizard/schedulepage.h"

class QDateEdit;
class QRadioButton;

class wizard7 : public SchedulePage {
    Q_OBJECT
  public:
    wizard7();
    static QString form_name() { return QStringLiteral("wizard7"); }
    void Form_Load() override;
    void SSOption1_Click();
    void SSOption2_Click();
    bool next_checks(QString& go) override;

    QRadioButton* SSOption1;
    QRadioButton* SSOption2;
    QLabel* Label26;
    QLabel* Label27;
    QDateEdit* fromdatecombo;
    QDateEdit* todatecombo;

  private:
    ScheduleDates dates_;
};
