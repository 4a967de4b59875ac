#pragma once
// "Voice Mail Prompts": the two prompts callers hear and the modem line the server answers on.
#include "platform/forms.h"
#include "settings/dialogs.h"
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class DataSource;

class frmadminvm : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmadminvm();
    static QString form_name() { return QStringLiteral("frmadminvm"); }

    void Form_Load() override;
    void pagerok_Click();

    QGroupBox* Frame1; // the modem
    QGroupBox* Frame2; // the prompts
    QLineEdit* txtmodemphone;
    QComboBox* Combo1; // COM port
    QLineEdit* txtmodemdial;
    QLineEdit* txtareacode;
    QLineEdit* txtld;
    QComboBox* Combo2; // rings
    QLineEdit* Text4;      // the opening prompt
    QPlainTextEdit* Text1; // the closing prompt
    QPushButton* pagerok;
    DataSource* Data1; // the system row

  protected:
    void reject() override; // no close box and no Cancel: Escape does nothing

  private:
    void show_prompts();
    settings::ClosingStore closing_;
};
