#pragma once
// "Default Info": the values the Administrator Utility gives a user it adds.
#include "platform/forms.h"
#include "settings/dialogs.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class frmsysdef : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmsysdef();
    static QString form_name() { return QStringLiteral("frmsysdef"); }

    void Form_Load() override;
    void emailcombo_Click();
    void pagercombo_Click();
    void voicecombo_Click();
    void Command1_Click(); // OK
    void Command2_Click(); // Cancel

    QLabel* Label1; // the heading
    QLineEdit* txtcompanydef;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QComboBox* emailcombo; // entries carry emailservice.id
    QComboBox* pagercombo; // entries carry pagerservice.ID
    QLineEdit* Text8;
    QComboBox* voicecombo; // entries carry the voice index
    QPushButton* Command1;
    QPushButton* Command2;
    DataSource* Data1; // the system row

  protected:
    void reject() override; // Escape is Cancel

  private:
    void list_click(const QString& label);
    void close_storing(const QString& label);
    bool loading_ = false;
    settings::ClosingStore closing_;
};
