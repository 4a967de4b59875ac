#pragma once
// "Add Subject": adds one subject to the selected originator's subject list on the main
// window's Filter tab, or with the keyword "ALL EMAILS" makes the originator all e-mails.
#include "platform/forms.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class DataSource;

class newsubject : public QDialog, public FormBase {
    Q_OBJECT
  public:
    newsubject();
    static QString form_name() { return QStringLiteral("newsubject"); }

    void Form_Load() override;
    void Timer1_Timer();
    void okbutton_Click();
    void Command1_Click();
    void cancelbutton_Click();

    QLabel* Label1;
    QComboBox* subj;
    QPushButton* okbutton;
    QPushButton* cancelbutton;
    QPushButton* Command1; // the default button, outside the visible area: Enter is OK
    DataSource* listdata;
    QTimer* Timer1;

  protected:
    void reject() override; // no close box: Escape and the window manager's close cancel
};
