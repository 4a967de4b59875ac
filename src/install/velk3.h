#pragma once
// The e-mail system page: an e-mail package on a dial-up connection, with its mailbox or
// profile names, or a 24-hour internet connection with the POP3 and SMTP settings. The
// choice also decides the next page.
#include "install/installpage.h"
#include "store/mailsystems.h"
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class velk3 : public InstallPage {
    Q_OBJECT
  public:
    velk3();
    static QString form_name() { return QStringLiteral("velk3"); }

    void Form_Load() override;
    void emailcombo_Click();
    void Option2_Click();
    void Option1_Click();
    void nextbutton_Click() override;

    QLabel* Label1;
    QRadioButton* Option2; // dial-up
    QGroupBox* frame_lanemail;
    QLabel* Label3;
    QComboBox* emailcombo;
    QLabel* lblmailboxname;
    QLineEdit* txtmailboxname;
    QLabel* lbl_profilename;
    QLineEdit* txtprofilename;
    QLabel* lblivr;
    QLineEdit* txtivr;
    QRadioButton* Option1; // 24-hour
    QGroupBox* framepop3;
    QLabel* lblhostname;
    QLineEdit* txtpop3host;
    QLabel* lblacctname;
    QLineEdit* txtpop3acctname;
    QLabel* Label10;
    QLineEdit* emailname;
    QLabel* Label2;
    QLineEdit* txtsmtpserver;
    DataSource* Data1;

  private:
    // The package chosen from the list, or null when the box holds none (or typed text).
    const store::MailSystem* chosen_package() const;
    std::vector<store::MailSystem> packages_; // the list's entries, in its order
};
