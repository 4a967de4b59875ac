#pragma once
// "System-wide parameters": the installation's delivery switches, the server's telephone
// number, the person notified of server problems, and reinstalling the fax printer.
#include "platform/forms.h"
#include "settings/dialogs.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class frmsysparams : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmsysparams();
    static QString form_name() { return QStringLiteral("frmsysparams"); }

    void Form_Load() override;
    void DBCombo1_Change();      // text typed into the name list
    void DBCombo1_Click(int row); // an entry chosen
    void optionpage_Click();
    void optionfax_Click();
    void SSCheck2_Click();
    void SSCheck3_Click();
    void optionschedule_Click();
    void pagerok_Click();
    void Command1_Click();

    QGroupBox* frame_modalities;
    QCheckBox* optionpage;
    QCheckBox* optionfax;
    QCheckBox* SSCheck2;
    QCheckBox* SSCheck3;
    QCheckBox* optionschedule;
    QCheckBox* SSCheck4;
    QGroupBox* frame_support;
    QLabel* Label1;
    QComboBox* DBCombo1; // each entry's data is its user's people.id
    QLabel* Label2;
    QLineEdit* Text1;
    QGroupBox* SSFrame1;
    QLabel* Label3;
    QLineEdit* Text2;
    QGroupBox* SSFrame2;
    QLabel* Label4;
    QPushButton* Command1;
    QPushButton* pagerok;
    DataSource* Data1; // the system row

  protected:
    void reject() override; // no Cancel: Escape does nothing

  private:
    // A switch click: store the row, then copy the new state (when given a variable).
    void switch_click(QCheckBox* box, const char* label, bool* copy_to);
    void show_person(const QVariant& stored_id);
    void one_user_layout();
    settings::ClosingStore closing_;
    bool in_click_ = false;
};
