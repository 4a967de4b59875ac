#pragma once
// "Zazu Ruzuzo": the one-time entry of one quarter hour of the day view's date. It opens with
// what the quarter hour already delivers (devices an interval schedule serves are locked) and
// its OK replaces the quarter hour's one-time entry by what it shows.
#include "platform/forms.h"
#include "startup/User.h"
#include <QDialog>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class newnumber : public QDialog, public FormBase {
    Q_OBJECT
  public:
    newnumber();
    static QString form_name() { return QStringLiteral("newnumber"); }

    void Form_Load() override;
    void Timer1_Timer();
    void faxoption_Click();
    void phoneoption_Click();
    void emailoption_Click();
    void Picture1_Click();
    void Picture2_Click();
    void Picture3_Click();
    void Picture4_Click();
    void sscmdfaxaddress_Click();
    void sscmdfaxaddress2_Click();
    void SSCmdfaxaddress3_Click();
    void okbutton_Click();

    QLabel* Label1;
    QLabel* Label2;
    QFrame* SSFrame2;
    QCheckBox* pageroption;
    QLabel* Picture1;
    QLabel* lblpageinterval;
    QCheckBox* faxoption;
    QLabel* Picture2;
    QLabel* Label3;
    QLineEdit* phonenumber;
    QPushButton* sscmdfaxaddress;
    QLabel* lblfaxinterval;
    QCheckBox* phoneoption;
    QLabel* Picture3;
    QLabel* Label7;
    QLineEdit* telephonenumber;
    QPushButton* SSCmdfaxaddress2;
    QLabel* lblphoneinterval;
    QCheckBox* emailoption;
    QLabel* Picture4;
    QLabel* Label10;
    QLineEdit* emailaddress;
    QPushButton* SSCmdfaxaddress3;
    QLabel* lblemailinterval;
    QPushButton* okbutton;
    DataSource* datscheduleupdate;

    // What the slot reader found: the row, its time text and its entries.
    QString slotIndexText;
    QString slotTimeText;
    bool slot_read() const { return slot_read_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // OK is the only way out: Escape and the window manager's close request do nothing.
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

  private:
    void option_rule(QCheckBox* option, QLineEdit* box, QPushButton* book);
    void flip(QCheckBox* option);
    void book_pick(const QString& mode, QLineEdit* box);
    // True when the box's number passes the rules; otherwise the message is shown.
    bool number_ok(QLineEdit* box, bool fax);
    // A device the user unticked that a one-time entry for the whole day still delivers here.
    bool whole_day_keeps_untick() const;

    std::vector<User::SlotEntry> entries_;
    bool slot_read_ = false;
    bool reader_started_ = false;
    bool saving_ = false;
    bool closing_ = false;
};
