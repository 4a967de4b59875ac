#pragma once
// The number picker: offers the fax numbers, telephone numbers or e-mail addresses (by
// User::picker_mode) of the user's address book and of the installation's users; OK hands the
// shown one back in User::picked_number and accepts the dialog. Callers use pick_number().
#include "platform/forms.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataSource;

class frmfaxbook : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmfaxbook();
    static QString form_name() { return QStringLiteral("frmfaxbook"); }

    void Form_Load() override;
    void combofaxbook_Click();
    void command3d1_Click();
    void cancelbutton_Click();

    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label4;
    QComboBox* combofaxbook;
    QLabel* Label1;
    QLineEdit* txtfax;
    QPushButton* command3d1;
    QPushButton* cancelbutton;
    DataSource* datfaxbook;

    // What a line of combofaxbook stands for (its item data): an address-book entry by the
    // row id of its peoplelist row, or a user by people.id.
    static constexpr int kind_role = Qt::UserRole;
    static constexpr int row_role = Qt::UserRole + 1;
    enum LineKind { BookEntry = 1, UserLine = 2 };
    struct Mode; // what is offered in one picker_mode

  private:
    const Mode* mode_ = nullptr;
};
