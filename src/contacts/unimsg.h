#pragma once
// The VavOridiza composer: one message to one recipient (a user, an address-book entry or a
// typed name), queued at once for each channel ticked: pager, fax, e-mail.
#include "platform/forms.h"
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class DataSource;

class unimsg : public QDialog, public FormBase {
    Q_OBJECT
  public:
    unimsg();
    static QString form_name() { return QStringLiteral("unimsg"); }

    void Form_Load() override;
    void combopeople_Click();
    void combopeople_LostFocus();
    void Command1_Click();
    void Command2_Click();
    void optionpager_Click();
    void optionfax_Click();
    void optionemail_Click();
    void picturealphapager_Click();
    void picturenumericpager_Click();
    void picturefax_Click();
    void Pictureemail_Click();

    // The pager area: both pictures until a recipient is resolved, then one of three views.
    enum class PagerView { Unresolved, Numeric, Alphanumeric, TypedNumber };
    PagerView pager_view() const { return view_; }

    QLabel* Image1;
    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* combopeople;
    QLabel* Label2;
    QComboBox* Combosubjects;
    QGroupBox* Frame2;
    QPlainTextEdit* txtmessage;
    QGroupBox* SSFrame2;
    QCheckBox* optionpager;
    QLabel* picturealphapager;
    QLabel* picturenumericpager;
    QLabel* txtpagerinfo;
    QLabel* lblpager;
    QLineEdit* txtnumeric;
    QCheckBox* optionfax;
    QLabel* picturefax;
    QLabel* Label3;
    QLineEdit* txtfaxnumber;
    QCheckBox* optionemail;
    QLabel* Pictureemail;
    QLabel* Label4;
    QLineEdit* txtemailaddress;
    QPushButton* Command1;
    QPushButton* Command2;
    DataSource* datunimsg;

    // Kept while the window is open (from the last recipient resolved).
    QString recipientPagerNumber;
    int recipientPagerService = 0;
    int recipientMsgLength = 0;
    int senderEmailService = 0;

  private:
    struct Pick {
        QString kind; // "book" or "user"
        QString id;   // the entry's row id or the user's id
    };
    // Resolves the recipient: a picked row, else the text as an entry or a user's name.
    void resolve(const QString& label, const Pick* pick);
    void show_view(PagerView view);
    void toggle(QCheckBox* tick, QWidget* take_focus);
    QString recipient_name() const;
    std::vector<Pick> picks_; // the row of each line of combopeople, by position
    PagerView view_ = PagerView::Unresolved;
    QString resolved_text_;
    bool resolved_ = false;
};
