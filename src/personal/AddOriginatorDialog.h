#pragma once
// "Add Originator": adds one sender to the user's e-mail filters, picked from the local
// originator names and the address book or typed. Its form name is emailusers, like the table
// of the local names it offers.
#include "platform/forms.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class DataSource;

class AddOriginatorDialog : public QDialog, public FormBase {
    Q_OBJECT
  public:
    AddOriginatorDialog();
    static QString form_name() { return QStringLiteral("emailusers"); }

    void Form_Load() override;
    void Timer1_Timer();
    void okbutton_Click();
    void Command1_Click();
    void pagecancel_Click();

    QLabel* Label1;
    QComboBox* emailcombo;
    QPushButton* okbutton;
    QPushButton* pagecancel;
    QPushButton* Command1; // the default button, outside the visible area: Enter is OK
    DataSource* listdata;
    QTimer* Timer1;

  private:
    void emaillist_dblclick();
};
