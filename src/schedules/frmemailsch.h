#pragma once
// "Email download schedule": how often the server updates the user's inbox (or that it does
// not), within which hours, on which weekdays and dates: the user's SchInterval row with
// schID -1. Times, dates and the date choice are stored at once; the interval and the update
// choice when the window closes. It checks nothing and has no Cancel: OK is the way out.
#include "platform/closing.h"
#include "platform/forms.h"
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class DataSource;
class TimeBar;
struct ScheduleDates;

class frmemailsch : public QDialog, public FormBase {
    Q_OBJECT
  public:
    frmemailsch();
    static QString form_name() { return QStringLiteral("frmemailsch"); }

    void Form_Load() override;
    void Form_Unload();
    void Option1_Click();
    void Option2_Click();
    void optionalldates_Click();
    void optionspecificdates_Click();
    void fromdatecombo_Change();
    void todatecombo_Change();
    void SSCommand1_Click();

    QRadioButton* Option2;
    QRadioButton* Option1;
    QButtonGroup* updateoptions;
    QFrame* frame1;
    QComboBox* Combo1;
    QLabel* Label4;
    QComboBox* Combo2;
    QLabel* Label8;
    QLabel* Label7;
    QLabel* Label1;
    QLineEdit* txtstarttime;
    QScrollBar* vscrollstarttime;
    QLabel* Label2;
    QLineEdit* txtendtime;
    QScrollBar* vscrollendtime;
    TimeBar* starttimebar; // silent: its failing steps are not logged
    TimeBar* endtimebar;
    QLabel* Label6;
    QCheckBox* checkmon;
    QCheckBox* checktues;
    QCheckBox* checkwed;
    QCheckBox* checkthurs;
    QCheckBox* checkfri;
    QCheckBox* checksat;
    QCheckBox* checksun;
    QLabel* Label3;
    QRadioButton* optionalldates;
    QRadioButton* optionspecificdates;
    QButtonGroup* dateoptions;
    QLabel* lblfrom;
    QDateEdit* fromdatecombo;
    QLabel* lblto;
    QDateEdit* todatecombo;
    QPushButton* SSCommand1;
    DataSource* datschedule;

    // The interval the two lists show for a stored pollmin: hours and minutes (0, 15, 30, 45).
    // A value the lists cannot hold is brought to the nearest they can (0 and less, and Null,
    // to 0:00, which the lists' rules turn into 24:00).
    struct Interval {
        int hours;
        int minutes;
    };
    static Interval interval_of(const QVariant& pollmin);

  protected:
    // Every way of closing (OK, Esc, the window manager) runs the closing steps.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    ScheduleDates dates() const;
    bool loaded_ = false;       // the row is shown: the pickers' changes are the user's
    bool writing_date_ = false; // a picker's write is running
    bool closing_ = false;
    forms::ClosingStore closing_store_;
};
