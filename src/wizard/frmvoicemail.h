#pragma once
// "Voice Mail Settings": the user records, plays back and keeps the voice-mail greeting.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QPushButton;
class DataSource;
class GreetingRecorder;

class frmvoicemail : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmvoicemail();
    static QString form_name() { return QStringLiteral("frmvoicemail"); }

    void Form_Load() override;
    void SSCommand1_Click();

    QLabel* Label2;
    GreetingRecorder* recorder;
    QPushButton* SSCommand1;
    DataSource* Data1;

  protected:
    void done(int result) override;
};

// Writes the greeting's file name into the user's leavemsg through a data source on the user's
// row; a failure is logged under `label` and told.
void store_leavemsg(DataSource* row, const QString& label);
