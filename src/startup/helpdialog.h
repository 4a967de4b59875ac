#pragma once
// "About Notavo!": the product's name and artwork; OK (or Enter) closes it.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

class helpdialog : public QDialog, public FormBase {
    Q_OBJECT
  public:
    helpdialog();
    static QString form_name() { return QStringLiteral("helpdialog"); }

    void Form_Load() override;
    void Command1_Click();

    QLabel* Image2;
    QLabel* TM;
    QLabel* Image1;
    QFrame* Line2;
    QLabel* notice;
    QPushButton* Command1;

  protected:
    void reject() override; // no close box: OK is the way out
};
