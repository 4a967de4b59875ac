#pragma once
// The modem line page: the modem's COM port, the rings before it answers, the line's number,
// the dial prefixes and the area code, stored in the installation's settings row.
#include "install/installpage.h"

class QComboBox;
class QLineEdit;

class velk5 : public InstallPage {
    Q_OBJECT
  public:
    velk5();
    static QString form_name() { return QStringLiteral("velk5"); }

    void Form_Load() override;
    void nextbutton_Click() override;

    QLabel* Label1;
    QLineEdit* txtmodemphone;
    QComboBox* Combo1; // COM port
    QLineEdit* txtmodemdial;
    QLineEdit* txtareacode;
    QLineEdit* txtld;
    QComboBox* Combo2; // rings
    DataSource* Data1;
};
