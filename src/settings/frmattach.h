#pragma once
// "Supported File Attachments": the fax attachment types the installation supports, and
// "File Extension", which adds one.
#include "platform/forms.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

class frmattach : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmattach();
    static QString form_name() { return QStringLiteral("frmattach"); }

    void Form_Load() override;
    void Timer1_Timer();
    void SSCommand4_Click(); // Add
    void SSCommand5_Click(); // Delete
    void okbutton_Click();
    // Shows the list as stored; each line keeps its entry's stored bytes.
    void show_list(const QByteArray& stored);

    QGroupBox* Frame1;
    QListWidget* List1;
    QPushButton* SSCommand4;
    QPushButton* SSCommand5;
    QPushButton* okbutton;
    QTimer* Timer1;

  protected:
    void reject() override; // the close box and Escape are OK
};

class frmext : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmext();
    static QString form_name() { return QStringLiteral("frmext"); }

    void Form_Load() override;
    void pagerok_Click();
    void cancelpager_Click();

    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* pagerok;
    QPushButton* cancelpager;

  protected:
    void reject() override; // no close box: Escape is Cancel
};
