#pragma once
// The download interval page (dial-up mail only): how often the server downloads the first
// user's mail, or not at all. It edits the user's download schedule row.
#include "install/installpage.h"

class QComboBox;
class QRadioButton;

class velk7 : public InstallPage {
    Q_OBJECT
  public:
    velk7();
    static QString form_name() { return QStringLiteral("velk7"); }

    void Form_Load() override;
    void combo1_Click();
    void Combo2_Click();
    void nextbutton_Click() override;

    QLabel* Label1;
    QRadioButton* Option2; // "Do NOT update my inbox"
    QRadioButton* Option1; // "Update my inbox every:"
    QComboBox* Combo1;     // hours
    QLabel* Label3;
    QComboBox* Combo2; // minutes
    QLabel* Label4;
    DataSource* Data1;
};
