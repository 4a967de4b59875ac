#pragma once
// The wizard's voice page: the speech voice, pitch and speed, stored as they are chosen, and a
// spoken test of them.
#include "wizard/wizardpage.h"

class Trap;
class DataSource;
class QComboBox;
class QScrollBar;

class wizard11 : public WizardPage {
    Q_OBJECT
  public:
    wizard11();
    static QString form_name() { return QStringLiteral("wizard11"); }
    void Form_Load() override;
    void Combo2_Click();
    void HScroll1_Change();
    void speedbar_Change();
    void SSCommand6_Click();

    QLabel* Label13;
    QComboBox* Combo2;
    QScrollBar* HScroll1;
    QLabel* Label15;
    QScrollBar* speedbar;
    QLabel* speedvalue;
    QPushButton* SSCommand6;
    DataSource* speedpitch;

    static inline const QString test_sentence = QStringLiteral(
        "Hello.  This is a test of the voice of Notavo.  This is the voice that will read your "
        "email to you over the telephone.");

  private:
    // Stores a field of the user's row at once; a failure is logged under the label and told.
    // A failure also puts the list and bars back to the stored values.
    void store(const QString& field, const QVariant& value, const QString& label);
    // The row's voice, pitch and speed in the list, the bars and their numbers.
    void show_row(Trap& trap);
};
