#pragma once
// "Database not found": asks for the data file's path when the start-up cannot find it.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class dbasedir : public QDialog, public FormBase {
    Q_OBJECT
  public:
    dbasedir();
    static QString form_name() { return QStringLiteral("dbasedir"); }

    void Form_Load() override;
    void Command1_Click();
    void okbutton_Click();
    void pagecancel_Click();

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* okbutton;
    QPushButton* pagecancel;
};
