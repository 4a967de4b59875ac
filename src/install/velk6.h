#pragma once
// The voice-mail prompt page, the installation's last: the opening and the closing prompt.
// Its "&Done" stores them, saves the whole installation and shows the login box again.
#include "install/installpage.h"

class QLineEdit;

class velk6 : public InstallPage {
    Q_OBJECT
  public:
    velk6();
    static QString form_name() { return QStringLiteral("velk6"); }

    void Form_Load() override;
    void nextbutton_Click() override;

    QLabel* Label1;
    QLineEdit* Text4; // opening prompt
    QLabel* Label3;
    QLineEdit* Text1; // closing prompt
};

// The instruction above the opening prompt box (the supervisor's prompt dialog shows it too).
extern const QString opening_prompt_instruction;
