#pragma once
// The support request form: the sender's details, a subject and a description, queued as one
// fax or e-mail row for the support endpoints (by the mode chosen in the support window).
#include "platform/forms.h"
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmfaxtech : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmfaxtech();
    static QString form_name() { return QStringLiteral("frmfaxtech"); }

    void Form_Load() override;
    void combosubject_Click();
    void faxsend_Click();
    void emailsend_Click();
    void faxcancel_Click();

    QLabel* lbltitle;
    QGroupBox* SSFrame1;
    QLineEdit* txtname;
    QComboBox* combosubject;
    QLineEdit* txtcompany;
    QLineEdit* txtphone;
    QLineEdit* txtextension;
    QLineEdit* txtfax;
    QLineEdit* txtemail;
    QLabel* Label1;
    QPlainTextEdit* txtdescription;
    QLabel* Label6;
    QLineEdit* txtfaxnumber;
    QPushButton* faxsend;
    QPushButton* emailsend;
    QPushButton* faxcancel;

  public slots:
    void reject() override { faxcancel_Click(); }

  private:
    // The four checks both requests make; false (with the message shown) when one fails.
    bool checks_pass();
    void send(bool by_fax);
};
