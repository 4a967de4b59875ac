#pragma once
// The installation wizard's splash page: a welcome that stays seven seconds, says what the
// next pages ask for, and leads to the first user page. It has no way out but its timer.
#include "platform/forms.h"
#include <QDialog>

class QLabel;
class QTimer;

class velk1 : public QDialog, public FormBase {
    Q_OBJECT
  public:
    velk1();
    static QString form_name() { return QStringLiteral("velk1"); }

    void Form_Load() override;
    void Timer1_Timer();

    QLabel* Label1; // "Welcome to "
    QLabel* Image1; // upper right, with the TM mark
    QLabel* Label3; // the TM mark
    QLabel* Label2; // the edition's name
    QLabel* Image2; // left
    QLabel* Label4; // the slogan
    QTimer* Timer1;

  protected:
    void reject() override {}
};
