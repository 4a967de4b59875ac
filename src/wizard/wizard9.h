#pragma once
// The wizard's schedule destination page: pager, fax, telephone call and e-mail forwarding.
// Its Next stores what it shows and switches the schedule on.
#include "wizard/schedulepage.h"

class QCheckBox;
class QLineEdit;

class wizard9 : public SchedulePage {
    Q_OBJECT
  public:
    wizard9();
    static QString form_name() { return QStringLiteral("wizard9"); }
    void Form_Load() override;
    void faxoption_Click();
    void SSCheck2_Click();
    void SSCheck1_Click();
    bool next_checks(QString& go) override;

    QCheckBox* pageroption;
    QCheckBox* faxoption;
    QLineEdit* txtfaxnumber;
    QCheckBox* SSCheck2;
    QLineEdit* Text2;
    QCheckBox* SSCheck1;
    QLineEdit* Text3;
    QLabel* pagerlabel;
    QLabel* faxlabel;
    QLabel* phonelabel;
    QLabel* emaillabel;
};
