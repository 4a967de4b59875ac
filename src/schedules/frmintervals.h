#pragma once
// "Interval Schedules": the user's ten interval schedules (SchInterval rows with schID 0 to 9),
// one tab each over one shared set of controls that shows the schedule of the tab chosen.
// Dates, the date choice and times are stored at once; the other fields when another schedule
// is chosen or the editor closes.
#include "platform/forms.h"
#include "startup/schedulechecks.h"
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabBar;
class DataSource;
class TimeBar;
struct ScheduleDates;

class frmintervals : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmintervals();
    static QString form_name() { return QStringLiteral("frmintervals"); }

    void Form_Load() override;
    // Runs when the editor is asked to close; setting cancel keeps it open.
    void Form_Unload(bool& cancel);
    void schd_refresh();
    void tabintervals_Click(int previous_tab);
    void fromdatecombo_LostFocus();
    void todatecombo_LostFocus();
    void optionalldates_Click();
    void optionspecificdates_Click();
    void faxoption_Click();
    void SSCheck2_Click();
    void SSCheck1_Click();
    void sscmdfaxaddress_Click();
    void sscmdfaxaddress2_Click();
    void SSCmdfaxaddress3_Click();
    void txtschedulename_Change();
    void txtstarttime_KeyUp();
    void vscrollstarttime_Change();
    void vscrollendtime_Change();
    void Command1_Click();

    QTabBar* tabintervals;
    QFrame* panel; // the one page that every tab shows
    QGroupBox* framewhen;
    QGroupBox* framewhere;

    QLabel* Label1; // "Apply to the following weekday(s) :"
    QCheckBox* checkmon;
    QCheckBox* checktues;
    QCheckBox* checkwed;
    QCheckBox* checkthurs;
    QCheckBox* checkfri;
    QCheckBox* checksat;
    QCheckBox* checksun;
    QLabel* Label2; // "For the following hour range:"
    QLabel* Label3; // "Start Time :"
    QLineEdit* txtstarttime;
    QLabel* Label6; // "End Time :"
    QLineEdit* txtendtime;
    QScrollBar* vscrollstarttime;
    QScrollBar* vscrollendtime;
    TimeBar* starttimebar; // the box and bar pairs

    TimeBar* endtimebar;
    QLabel* Label7; // "And the following date range:"
    QRadioButton* optionalldates;
    QRadioButton* optionspecificdates;
    QButtonGroup* dateoptions;
    QLabel* lblfrom;
    QDateEdit* fromdatecombo;
    QLabel* lblto;
    QDateEdit* todatecombo;

    QLabel* Label8; // "To the following device(s):"
    QLabel* pagerpicture;
    QCheckBox* pageroption;
    QLabel* Label4;
    QLabel* faxpicture;
    QCheckBox* faxoption;
    QLabel* faxlabel;
    QLineEdit* txtfaxnumber;
    QPushButton* sscmdfaxaddress;
    QLabel* phonepicture;
    QCheckBox* SSCheck2;
    QLabel* Label5;
    QLineEdit* Text1;
    QPushButton* sscmdfaxaddress2;
    QLabel* emailpicture;
    QCheckBox* SSCheck1;
    QLabel* Label10;
    QLineEdit* Text2;
    QPushButton* SSCmdfaxaddress3;
    QLabel* Label9; // "Schedule Name:"
    QLineEdit* txtschedulename;
    QCheckBox* checkactive;
    QPushButton* Command1;

    DataSource* datschedule;  // the shown schedule's row
    DataSource* datschedule2; // the installation's system row
    DataSource* datconflict;  // the rows a schedule is tested against

    // Set just before the editor sets the tab back to the schedule it refused to leave; the
    // tab event that raises only clears it.
    bool revertingTab = false;

    // The shown schedule as its controls stand, for the checks and the conflict test.
    ScheduleValues schedule_values(ScheduleCaller caller) const;

    // The schID a tab shows is its index.
    static constexpr int schedule_count = 10;

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc closes as the close box does, through Form_Unload.
    void reject() override;

  private:
    void open_schedule(int sch_id);
    QWidget* control_of(ScheduleInput input) const;
    void revert_tab(int previous_tab);
    void apply_switches();
    // The date range's controls over datschedule.
    ScheduleDates dates() const;
    int previous_tab_ = 0;
    bool closing_ = false;
};
