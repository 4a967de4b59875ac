#pragma once
// The local e-mail originator names every user is offered: the list dialog, and "System email
// address", which adds one name.
#include "platform/forms.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class frmemaillist : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmemaillist();
    static QString form_name() { return QStringLiteral("frmemaillist"); }

    void Form_Load() override;
    void Timer1_Timer();
    void Command3D2_Click(); // Add
    void delname_Click();

    // Adds a stored name, with its row's identity, to the list.
    void add_name(const QString& name, qint64 rowid);

    QGroupBox* Frame3D1;
    QListWidget* List1; // each entry keeps its row's rowid
    QPushButton* Command3D2;
    QPushButton* delname;
    QTimer* Timer1;
};

class sysmail : public QDialog, public FormBase {
    Q_OBJECT
  public:
    sysmail();
    static QString form_name() { return QStringLiteral("sysmail"); }

    void Form_Load() override;
    void okbutton_Click();
    void pagecancel_Click();

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* okbutton;
    QPushButton* pagecancel;
};
