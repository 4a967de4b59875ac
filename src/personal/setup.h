#pragma once
// The Personal Setup main window: toolbar, menus, the four tabs and the status bar. It is the
// one window whose closing ends the program.
#include "platform/forms.h"
#include "platform/tabcontrol.h"
#include "startup/mainwindowface.h"
#include <QMainWindow>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QCalendarWidget;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class DataSource;
class DayPlanner;
class Toolbar;

class setup : public QMainWindow, public FormBase, public MainWindowFace {
    Q_OBJECT
  public:
    setup();
    ~setup() override;
    static QString form_name() { return QStringLiteral("setup"); }
    // The item data role that keeps a list entry's record id: entries are found again by it,
    // never by their text, which two rows may share without regard to case.
    static constexpr int RecordId = Qt::UserRole + 1;

    void Form_Load() override;
    void Form_Resize();
    // Runs when the window is asked to close; setting cancel keeps it open. Unless cancelled,
    // it ends the program.
    void Form_Unload(bool& cancel);
    void menufileexit_Click();
    void usertab_Click(int previous_tab);
    void menuviewfilter_Click();
    void menuviewschedule_Click();
    void menuviewcommsetup_Click();
    void menuviewdir_Click();
    void tmrmain_Timer();
    void tmraddressbook_Timer();

    // Commands of the toolbar and the menus (setup_commands.cpp).
    void Toolbar1_ButtonClick(int position);
    void menufileschedule_Click();
    void commsendunimsg_Click();
    void viewadmin_Click();
    void viewemail_Click();
    void viewpasswords_Click();
    void viewvoicemail_Click();
    void viewwizard_Click();
    void menuhelpcontents_Click();
    void menuhelpsearch_Click();
    void menuhelptech_Click();
    void menuhelpabout_Click();
    // The window of that name, loaded; one not built yet is placed as it will place itself
    // (down and right of this window, or centred without an offset).
    QWidget* form_at(const QString& name, std::optional<double> down = std::nullopt,
                     double right = 0);

    // The schedule switch as shown: toolbar position 1's picture and tooltip and the Action
    // menu item's caption follow it. It reaches the data file when the window closes.
    bool schedule_on() const override { return schedule_on_; }
    void set_schedule_on(bool on) override;
    // Runs the loader again soon (tmrmain) with the schedule switch kept as shown: a switch
    // made meanwhile has already been written, so the stored polling flag may be older.
    void reload_filters();

    // What the other windows ask of it (setup_face.cpp).
    QWidget* as_widget() override;
    void place_dialog(QWidget* dialog, double down_twips, double right_twips) override;
    QDate selected_date() const override;
    int selected_slot() const override;
    void rebuild_day_view(const QDate& date) override;
    void refill_filters() override;
    void offer_administrator(bool on) override;
    void offer_download_schedule(bool on) override;
    void hide_composer() override;
    void open_after_login() override;

    Toolbar* Toolbar1;
    TabControl* usertab;
    QWidget* Picture2;
    QLabel* MsgCountLbl;
    std::array<QFrame*, 2> MsgBoxLine{};
    std::array<QFrame*, 2> MsgBoxSide{};
    QTimer* tmrmain;
    QTimer* tmraddressbook;
    DataSource* datuser;
    DataSource* datvoice;

    QMenu* menufile;
    QAction* menufileexit;
    QMenu* commmenu;
    QAction* commsendunimsg;
    QAction* menufileschedule;
    QMenu* menuview;
    QAction* menuviewfilter;
    QAction* menuviewschedule;
    QAction* menuviewcommsetup;
    QAction* menuviewdir;
    QAction* viewbar;
    QAction* viewadmin;
    QAction* viewpasswords;
    QAction* viewwizard;
    QAction* viewvoicemail;
    QAction* viewemail;
    QMenu* menuhelp;
    QAction* menuhelpcontents;
    QAction* menuhelpsearch;
    QAction* menuhelptech;
    QAction* menuhelpseperator;
    QAction* menuhelpabout;

    // Filter tab.
    QGroupBox* SSFrame1;
    QLabel* Label4;
    QListWidget* originatorlist;
    QPushButton* addoriginator;
    QPushButton* deloriginator;
    QGroupBox* SSFrame2;
    QLabel* origlabel;
    QRadioButton* allemailbox;
    QRadioButton* somemailbox;
    QListWidget* subjectlist;
    QPushButton* addsubjects;
    QPushButton* delsubjects;

    // Schedule tab (setup_schedule.cpp).
    void monthview_SelChange();
    void dayview_DblClick();
    void SSCommand2_Click();
    QCalendarWidget* monthview;
    DayPlanner* dayview;
    QPushButton* SSCommand2;

    // Communications tab.
    QGroupBox* SSFrame3;
    QLabel* Label18;
    QLabel* Label17;
    QTableWidget* Grid1;
    QPushButton* SSCommand4;
    QPushButton* SSCommand5;
    QGroupBox* SSFrame5;
    QLabel* Image1;
    QLabel* Label7;
    QLabel* Label19;
    QLabel* Label6;
    QLabel* lblextension;
    QGroupBox* SSFrame6;
    QPushButton* SSCommand6;

    // Address Book tab.
    QGroupBox* SSFrame7;
    QListWidget* List1;
    QPushButton* SSCommand1;
    QPushButton* SSCommand3;
    QGroupBox* SSFrame8;
    QLabel* Label14;
    QLineEdit* txtname;
    QLabel* Label5;
    QLineEdit* txtid;
    QLabel* Label12;
    QLineEdit* Text1;
    QLabel* Label11;
    QLineEdit* txtfax;
    QLabel* Label8;
    QLineEdit* txtemailaddress;
    QLabel* Label2;
    QPlainTextEdit* txtemailheader;
    QLabel* Label3;
    QPlainTextEdit* txtfaxheader;
    QLabel* Label15;
    QComboBox* combopagertype;
    QLabel* Label9;
    QLineEdit* txtpagernumber;
    QLabel* Label13;
    QComboBox* combopagerservice;
    QLabel* Label1;
    QComboBox* combomaxlength;

    // --- E-mail filters, call subjects and the loader (setup_filters.cpp, setup_loader.cpp) ---
    // subjectdata: the user's peoplefilter rows by sender; datsubjects: the selected
    // originator's row; datsubjlist: the user's call subjects by ID.
    DataSource* subjectdata = nullptr;
    DataSource* datsubjects = nullptr;
    DataSource* datsubjlist = nullptr;
    void originatorlist_Click();
    void originatorlist_GotFocus();
    void allemailbox_Click();
    void somemailbox_Click();
    void addoriginator_Click();
    void deloriginator_Click();
    void addsubjects_Click();
    void delsubjects_Click();
    void subjectlist_Click();
    void subjectlist_GotFocus();
    void Grid1_DblClick();
    void Grid1_SelChange();
    void SSCommand4_Click();
    void SSCommand5_Click();
    void SSCommand6_Click();
    // The originator shown in the "Subject Criteria" frame; empty when none is selected.
    QString selected_originator() const;
    // Selects the all-e-mails option; when it is selected already its handler runs all the
    // same, so the row is written either way.
    void select_allemailbox();
    // The grid's current cell, moved without touching the selection, and the selection of
    // columns first to last of one row; neither counts as the user selecting cells.
    void grid_set_current(int row, int column);
    void grid_select(int row, int first_column, int last_column);
    // --- end of e-mail filters and call subjects ---

    // --- Address Book tab (setup_addressbook.cpp) ---
    // datPEOPLELIST: the entry shown (one row, by its row id, once one is selected);
    // datmsgs: the ID check's rows; datpagerservices: the paging services of the service list.
    DataSource* datPEOPLELIST = nullptr;
    DataSource* datmsgs = nullptr;
    DataSource* datpagerservices = nullptr;
    int SavedEntryIndex = 0;
    void List1_Click();
    void SSCommand1_Click();
    void SSCommand3_Click();
    void txtname_GotFocus();
    void txtname_LostFocus();
    void txtid_GotFocus();
    void txtid_LostFocus();
    void text1_LostFocus();
    void txtfax_LostFocus();
    void txtemailaddress_LostFocus();
    void txtemailheader_LostFocus();
    void txtfaxheader_LostFocus();
    void txtpagernumber_LostFocus();
    void combopagertype_Click();
    void combopagertype_LostFocus();
    void combopagerservice_Click();
    void combomaxlength_GotFocus();
    void combomaxlength_LostFocus();
    // The add dialog hands over the entry it stored: listed and selected, the frame enabled and
    // the focus in the ID box.
    void address_entry_added(qint64 rowid, const QString& name) override;
    // The add dialog closed without adding: the frame is enabled and the ID box focused only
    // when the book has an entry, else the focus goes to "&Add".
    void address_dialog_closed() override;
    // The row id of the entry in the frame, if one is there.
    std::optional<qint64> shown_entry() const { return entry_rowid_; }
    // The row id kept with a list item.
    static qint64 entry_of(const QListWidgetItem* item);
    // Stores what was typed into the entry it was typed into (the name and ID checked first,
    // a refused one dropped). A failure is logged under the label and told; false then.
    bool store_entry(const QString& label);
    // --- end of the Address Book tab ---

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void connect_commands(); // setup_commands.cpp
    void connect_filters();  // the Filter tab's and the Communications tab's handlers
    void connect_schedule(); // the Schedule tab's handlers
    void switch_schedules(bool on);
    void build_menus();
    void build_toolbar();
    void build_status_bar(QWidget* parent);
    void build_filter_tab();
    void build_schedule_tab();
    void build_communications_tab();
    void build_address_book_tab();

    void ArrangeTab();
    void arrange_filter();
    void arrange_schedule();
    void arrange_communications();
    void arrange_address_book();
    void show_access_info();
    // Selects a tab from the View menu: nothing when it is current already.
    void view_tab(int tab, const char* label);
    void show_tab_controls(int tab);
    void store_polling(bool on);

    bool schedule_on_ = true;
    bool day_view_built_ = false; // the Schedule tab's first layout builds the day view
    QWidget* tab_area_ = nullptr;
    // The frames and controls lying directly on each tab.
    std::array<std::vector<QWidget*>, 4> tab_controls_;

    // --- E-mail filters, call subjects and the loader (setup_filters.cpp, setup_loader.cpp) ---
    // Lists and the grid changed by code run no selection handler while these are held.
    int quiet_lists_ = 0;
    int quiet_grid_ = 0;
    bool loader_running_ = false;
    bool keep_switch_ = false; // the next loader run keeps the schedule switch as shown
    void load_window(); // the loader's steps
    void paint_subject_list(bool enabled);
    void show_stored_subjects();
    void fill_call_subject_grid();
    // --- end of e-mail filters and call subjects ---

    // --- Address Book tab ---
    std::optional<qint64> entry_rowid_;
    int quiet_book_ = 0;
    void connect_address_book();
    // Fills List1 with the user's entries (upper-cased names, each with its row id); stops at
    // the first failing read.
    void fill_address_list();
    // The entry shown is gone from the file: the list is read again and shows its first entry.
    void show_book_again();
    // Selects the item of an entry (running List1_Click); false when the list has none.
    bool select_entry(qint64 rowid);
    void load_entry(qint64 rowid);
    void refuse_entry(QWidget* box, const QString& message);
    void pager_type_layout();
    void set_pager_type(const QString& code, const QString& label);
    // --- end of the Address Book tab ---
};
