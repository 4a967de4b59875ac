#pragma once
// The wizard's subject page: all e-mails of the chosen originator, or only those with one of
// the listed words in the subject. Next replaces the user's filter row of that sender.
#include "wizard/wizardpage.h"

class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimer;

class wizard4 : public WizardPage {
    Q_OBJECT
  public:
    wizard4();
    static QString form_name() { return QStringLiteral("wizard4"); }
    void Timer1_Timer();
    void transferall_Click();
    void transfersome_Click();
    void addsubject_Click();
    void delsubject_Click();
    void subjlist_Click();
    void subjlist_GotFocus();
    bool next_checks(QString& go) override;

    QLabel* allsomelabel;
    QLabel* Label14;
    QRadioButton* transferall;
    QLabel* transferalllabel;
    QRadioButton* transfersome;
    QLineEdit* subject;
    QPushButton* addsubject;
    QListWidget* subjlist;
    QPushButton* delsubject;
    QTimer* Timer1;

  private:
    void set_grey(QWidget* control, bool grey);
};
