#pragma once
// "Pager Services Setup": the paging services the installation reaches, shown one at a time,
// edited as the user works, added and deleted.
#include "platform/forms.h"
#include "settings/dialogs.h"
#include <QDialog>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class pagesrvc : public QDialog, public FormBase {
    Q_OBJECT
  public:
    pagesrvc();
    static QString form_name() { return QStringLiteral("pagesrvc"); }

    void Form_Load() override;
    void Timer1_Timer();
    void combo1_Click(int row);
    void combo3_Click();
    void Combo4_Click();
    void Combo5_Click();
    void Combo6_Click();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void addpager_Click();
    void deletepager_Click();
    void pagerok_Click();
    void cancelpager_Click();

    // The service shown, by its ID (none when the table is empty).
    std::optional<int> shown_id() const { return shown_; }

    QFrame* SSPanel1;
    QLabel* Label1;
    QComboBox* Combo1; // each name keeps its service's ID
    QLineEdit* Text2;
    QLineEdit* Text3;
    QComboBox* Combo3;
    QComboBox* Combo4;
    QComboBox* Combo5;
    QComboBox* Combo6;
    QLineEdit* baud; // hidden: the line values as picked
    QLineEdit* databits;
    QLineEdit* parity;
    QLineEdit* stopbits;
    QPushButton* addpager;
    QPushButton* deletepager;
    QPushButton* pagerok;
    QPushButton* cancelpager;
    QTimer* Timer1;

  protected:
    // The close box and Escape: Cancel outside Adding; in Adding they close and store nothing.
    void reject() override;

  private:
    struct Box {
        QWidget* control;
        const char* field;
        const char* label;
    };
    void show_service(std::optional<int> id);
    QString shown_text(const char* field) const;
    // Stores one field of the shown service; a refused store shows the stored value again.
    bool store_field(const Box& box);
    // Stores what was typed into a box or line list and not yet stored; false when told.
    bool store_typed();
    void end_adding();
    QString text_of(QWidget* control) const;
    void set_text(QWidget* control, const QString& text);
    std::vector<Box> boxes() const;
    std::optional<int> shown_;
    std::vector<std::pair<QString, QVariant>> stored_; // the shown row as read
    std::optional<int> added_;                         // the service OK just stored
    bool filling_ = false;
    settings::ClosingStore closing_;
};
