#pragma once
// The wizard's password page: the e-mail password and the PIN, each typed twice. Nothing is
// bound: only Next stores, in one store of the user's row.
#include "wizard/wizardpage.h"

class QLineEdit;

class wizard2 : public WizardPage {
    Q_OBJECT
  public:
    wizard2();
    static QString form_name() { return QStringLiteral("wizard2"); }
    void Form_Load() override;
    bool next_checks(QString& go) override;

    QLineEdit* ipasswordbox;
    QLineEdit* Text4;
    QLineEdit* Text1;
    QLineEdit* Text5;

  private:
    // Shows the stored passwords and their copies.
    void show_stored();
};
