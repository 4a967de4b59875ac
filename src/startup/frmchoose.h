#pragma once
// The ID chooser: settles a login name that several users share by the user's numeric ID.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmchoose : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmchoose();
    static QString form_name() { return QStringLiteral("frmchoose"); }

    void Form_Load() override;
    void Command1_Click();

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QLineEdit* id;
    QPushButton* Command1;
};
