#pragma once
// "Technical Support": how to reach support, with a request by fax for everyone and by e-mail
// for supervisors; each opens the request form in its mode.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QPushButton;

class techsupportbox : public QDialog, public FormBase {
    Q_OBJECT
  public:
    techsupportbox();
    static QString form_name() { return QStringLiteral("techsupportbox"); }

    void Form_Load() override;
    void SSCommand1_Click();
    void SSCommand2_Click();
    void command3d1_Click();
    void Command1_Click();

    QLabel* Image1;
    QLabel* lbltm;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* SSCommand1;
    QLabel* Label3;
    QPushButton* SSCommand2;
    QLabel* Label2;
    QPushButton* command3d1;
    QPushButton* Command1;

  public slots:
    // No close box, and Esc does nothing: "&OK" or Enter closes the window.
    void reject() override {}

  private:
    void open_request(const QString& mode);
};

// The support endpoints of the installation ([Support] in the installation's settings).
namespace support {
QString fax_number();               // with its area code, as the window shows it
QString long_distance_fax_number(); // the number to dial: "1-" before it; empty when unset
QString mailbox();
QString suggestion_mailbox();
QString area_code();
QString recipient_name();
} // namespace support
