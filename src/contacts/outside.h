#pragma once
// "Add Names to Address Book": the one place where entries of the user's address book are
// made. The name is typed or picked from the installation's users; in the Dornet edition an
// entry named like exactly one user takes that user's ID and contact details.
#include "platform/forms.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class outside : public QDialog, public FormBase {
    Q_OBJECT
  public:
    outside();
    static QString form_name() { return QStringLiteral("outside"); }

    void Form_Load() override;
    void txtinetname_Click();
    void okbutton_Click();
    void defbutton_Click();
    void cancelbutton_Click();

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3;
    QComboBox* txtinetname;
    QLabel* Label2;
    QLineEdit* id;
    QPushButton* okbutton;
    QPushButton* cancelbutton;
    QPushButton* defbutton;
    DataSource* datpeople;
    DataSource* netuserdata;

  private:
    void txtinetname_Change();
    void closing_steps();
    // The name of the user whose ID a pick locked into the ID box; empty while it is free.
    QString picked_name_;
};
