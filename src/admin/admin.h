#pragma once
// The Administrator Utility: the installation's users listed by name on the left, one user's
// row on four tabs on the right, a toolbar and menus that add and delete users and open the
// installation-wide dialogs. Shown modally.
#include "platform/forms.h"
#include "store/mailsystems.h"
#include <QDialog>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class QTimer;
class DataSource;
class Database;
class PagerTicks;
class TabControl;
class Toolbar;
namespace store {
struct PersonName;
}

class admin : public QDialog, public FormBase {
    Q_OBJECT
  public:
    admin();
    ~admin() override;
    static QString form_name() { return QStringLiteral("admin"); }

    void Form_Load() override;
    void Timer1_Timer();
    void AdminCreateList();
    void CreateEmailandPagerList();
    void userlist_Click();
    void Updatefields();
    void Toolbar1_ButtonClick(int position);
    void fileexit_Click();
    void helpcontents_Click();
    void helpsearch_Click();
    void Form_Unload();

    // Adding, abandoning, committing and deleting users.
    void add_user();
    void cancelbutton_Click();
    void okbutton_Click();
    void delete_user();

    // Editors of the shown user's row.
    void id_LostFocus();
    void username_LostFocus();
    void extension_LostFocus();
    void supervisor_Click();
    void password_LostFocus();
    void emailcombo_Click();
    void emailcombo_LostFocus();
    void emailname_LostFocus();
    void txtprofilename_LostFocus();
    void optn_numericpager_Click(bool on);
    void optn_alphapager_Click(bool on);
    void pagercombo_LostFocus();
    void lengthcombo_LostFocus();

    // The one commit of the shown row: the given fields and every bound box changed since
    // the row was shown or stored, except what the boxes' own rules refuse. Nothing while
    // saving is suspended or no stored user is shown. A failure is logged under the label,
    // told, and the boxes show the row as stored. True when the row was written.
    bool commit_row(const QString& label, std::vector<std::pair<QString, QVariant>> fields = {});

    // The stored id of the user shown, empty when none is.
    const QString& shown_id() const { return shown_id_; }
    bool pending_new_user() const;

    Toolbar* Toolbar1;
    QGroupBox* Frame1;
    QListWidget* userlist;
    TabControl* tab_admin;
    QPushButton* okbutton;
    QPushButton* cancelbutton;
    QTimer* Timer1;
    DataSource* admindata;

    QMenuBar* menubar;
    QMenu* filemenu;
    QAction* fileadd;
    QAction* filedelete;
    QAction* fileexit;
    QMenu* viewmenu;
    QAction* viewemaillist;
    QAction* viewsysparams;
    QAction* viewattach;
    QAction* viewpagers;
    QAction* viewsysdef;
    QAction* viewvoicemail;
    QMenu* userinfomenu;
    QAction* infopersonal;
    QAction* infoemail;
    QAction* infopager;
    QAction* infooutputs;
    QMenu* helpmenu;
    QAction* helpcontents;
    QAction* helpsearch;

    // Personal Info.
    QFrame* frame_personal;
    QLabel* lblname;
    QLineEdit* username;
    QLabel* lblid;
    QLineEdit* id;
    QLabel* lblpassword;
    QLineEdit* password;
    QLabel* lbltitle;
    QLineEdit* usertitle;
    QLabel* lblcompany;
    QLineEdit* company;
    QLabel* lbladdress1;
    QLineEdit* address1;
    QLabel* lbladdress2;
    QLineEdit* address2;
    QLabel* lblphone;
    QLineEdit* phone;
    QLabel* lblextension;
    QLineEdit* extension;
    QLabel* lblfax;
    QLineEdit* fax;
    QCheckBox* supervisor;

    // Email.
    QFrame* frame_lanemail;
    QLabel* lblemailsystem;
    QComboBox* emailcombo;
    QLabel* lblmailboxname;
    QLineEdit* txtmailboxname;
    QLabel* lblprofilename;
    QLineEdit* txtprofilename;
    QLabel* lblivr;
    QLineEdit* txtivr;
    QGroupBox* frame_internet;
    QLabel* lblemailname;
    QLineEdit* emailname;
    QLabel* lblpop3host;
    QLineEdit* txtpop3host;
    QLabel* lblpop3acctname;
    QLineEdit* txtpop3acctname;
    QLabel* lblsmtpserver;
    QLineEdit* txtsmtpserver;

    // Pager.
    QGroupBox* frame_numericpager;
    QCheckBox* optn_numericpager;
    QLabel* lblnumericpager;
    QLabel* lblpagerphonenumber;
    QLineEdit* txt_pagerphonenumber;
    QLabel* lblalertstring;
    QLineEdit* alertstring;
    QGroupBox* Frame_alphapager;
    QCheckBox* optn_alphapager;
    QLabel* lblalphapager;
    QLabel* lbllength;
    QComboBox* lengthcombo;
    QLabel* lblpagerservice;
    QComboBox* pagercombo;
    QLabel* lblpagerid;
    QLineEdit* pagerphone;
    QCheckBox* SSCheck1;
    PagerTicks* pager_ticks;

    // Outputs.
    QFrame* SSFrame1;
    QCheckBox* pageroption;
    QCheckBox* SSCheck2;
    QCheckBox* faxoption;
    QCheckBox* SSCheck3;
    QCheckBox* SSCheck6;
    QCheckBox* SSCheck7;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

  private:
    void build_personal(QWidget* page);
    void build_email(QWidget* page);
    void build_pager(QWidget* page);
    void build_outputs(QWidget* page);
    void build_menus();
    void connect_editors();
    void saver(QWidget* box, const QString& label);
    Database& db() const;

    bool has_rights();
    // Shows the stored user with that id (the window is filling its controls meanwhile).
    void show_user(const QString& id, bool tell_missing = true);
    // The list's entries from the users' ids and names, as AdminCreateList reads them.
    void fill_list(const std::vector<store::PersonName>& rows);
    // The list entry of a stored id.
    QListWidgetItem* entry_of(const QString& id) const;
    void select_entry(QListWidgetItem* item);
    void set_frames_enabled(bool on);
    void set_normal_state();
    // Leaving the shown user: commits what was typed last.
    void leave_user();
    // The mail system of the list's entry, or of the typed text naming one.
    std::optional<store::MailSystem> chosen_mail_system() const;
    // The pager service of the list's entry, or of the text naming one (case folded).
    std::optional<int> chosen_pager_service() const;
    void apply_mail_system(const store::MailSystem& row);
    void set_pager_fields(bool numeric_on, bool alpha_on);
    // The new user's checks in order; false after the first refusal was told.
    bool new_user_checks(const std::optional<store::MailSystem>& system);
    void store_new_user(const std::optional<store::MailSystem>& system);
    // The boxes whose rule refuses their text, kept out of a commit.
    QStringList refused_fields() const;

    QString shown_id_;
    std::vector<store::MailSystem> mail_systems_;
    std::optional<store::MailSystem> current_mail_system_;
    bool pin_edited_ = false;
    bool pager_number_edited_ = false;
    bool timer_done_ = false;
    bool closing_ = false;
    bool new_defaults_disabled_ = false;
};
