#pragma once
// The fax printer page: the printer installation on a button of its own, then the modem line
// page. No page of the chain shows it.
#include "install/installpage.h"

class velk8 : public InstallPage {
    Q_OBJECT
  public:
    velk8();
    static QString form_name() { return QStringLiteral("velk8"); }

    void Command1_Click();
    void nextbutton_Click() override;

    QLabel* Label1;
    QPushButton* Command1;
};
