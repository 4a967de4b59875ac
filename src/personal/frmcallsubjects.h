#pragma once
// "Call Subjects": adds a call subject with its two-character ID, or edits the one named by
// User::edit_call_subject, and keeps the main window's grid in step.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class frmcallsubjects : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmcallsubjects();
    static QString form_name() { return QStringLiteral("frmcallsubjects"); }

    void Form_Load() override;
    void okbutton_Click();
    void Command1_Click();
    void cancelbutton_Click();

    QLabel* Label1;
    QLineEdit* txtsubject;
    QLabel* Label2;
    QLineEdit* txtid;
    QPushButton* okbutton;
    QPushButton* cancelbutton;
    QPushButton* Command1; // the default button, outside the visible area: Enter is OK
    DataSource* datcallsubjects;

  protected:
    // Every way of closing ends the editing of a subject (Form_Unload).
    void done(int result) override;

  private:
    bool editing() const;
};
