#pragma once
// The address page: the first user's company, address, telephone, extension and fax.
#include "install/installpage.h"

class QLineEdit;

class velk2 : public InstallPage {
    Q_OBJECT
  public:
    velk2();
    static QString form_name() { return QStringLiteral("velk2"); }

    void Form_Load() override;
    void nextbutton_Click() override;

    QLabel* Label1;
    QLineEdit* company;
    QLineEdit* address1;
    QLineEdit* address2;
    QLineEdit* phone;
    QLineEdit* extension;
    QLineEdit* fax;
    DataSource* Data1;
};
