#pragma once
// "Passwords": changes the user's PIN or the password of the user's mail system. OK is the
// only way out; one OK changes at most one of the two. Once a failure to read or store the
// user's row was told, the next OK (or Esc) closes the dialog with nothing stored, so that a
// data file that keeps failing cannot hold the user here.
#include "platform/forms.h"
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class frmpassword : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmpassword();
    static QString form_name() { return QStringLiteral("frmpassword"); }

    void Form_Load() override;
    void pagerok_Click();

    bool email_only() const { return email_only_; }

    QGroupBox* Frame1; // the e-mail password part
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label8;
    QLineEdit* Text6;
    QLabel* Label7;
    QLineEdit* Text3;
    QLabel* Label6;
    QLineEdit* Text4;
    QGroupBox* Frame2; // the PIN part
    QLabel* Image2;
    QLabel* Label2;
    QLabel* Label5;
    QLineEdit* Text5;
    QLabel* Label3;
    QLineEdit* Text1;
    QLabel* Label4;
    QLineEdit* Text2;
    QPushButton* pagerok;
    DataSource* Data1;

  protected:
    void reject() override; // no Cancel and no close box

  private:
    bool store(const QStringList& fields, const QString& value);
    void tell_failure();
    bool failure_told_ = false;
    bool email_only_ = false;
    QString email_field_ = QStringLiteral("emailpwd");
};

// A PIN is one to four digits 0-9: the telephone keypad must be able to enter it.
bool valid_pin(const QString& pin);
