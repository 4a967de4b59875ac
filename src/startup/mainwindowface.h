#pragma once
// What the other windows may ask of the main window (the Personal Setup window), which
// implements it. They reach it through the form registry, so that no window depends on the
// main window's class, nor the main window on theirs.
#include <QDate>
#include <QString>

class QWidget;

class MainWindowFace {
  public:
    // The main window while it is loaded, else null (nothing is loaded by asking).
    static MainWindowFace* if_loaded();
    // The main window, loaded (created and its Form_Load run) when it is not.
    static MainWindowFace& load();

    // The window itself: a dialog that belongs to it is made its child.
    virtual QWidget* as_widget() = 0;
    // Places a dialog down and right (twips) of the main window's top-left corner.
    virtual void place_dialog(QWidget* dialog, double down_twips, double right_twips) = 0;

    // The Schedule tab: the date chosen in its month calendar, the day view's selected row
    // (its quarter-hour slot), and the day view built again for a date.
    virtual QDate selected_date() const = 0;
    virtual int selected_slot() const = 0;
    virtual void rebuild_day_view(const QDate& date) = 0;
    // The schedule switch as shown.
    virtual bool schedule_on() const = 0;
    virtual void set_schedule_on(bool on) = 0;

    // The Filter tab's lists emptied and filled again from the data file.
    virtual void refill_filters() = 0;

    // The address book's add dialog hands over the entry it stored, or closed without one.
    virtual void address_entry_added(qint64 rowid, const QString& name) = 0;
    virtual void address_dialog_closed() = 0;

    // After the login: the Administrator Utility offered to supervisors alone, the e-mail
    // download schedule to dial-up users alone, the composer hidden from a user who may send
    // nothing; then the window shown on its Filter tab with its loader started.
    virtual void offer_administrator(bool on) = 0;
    virtual void offer_download_schedule(bool on) = 0;
    virtual void hide_composer() = 0;
    virtual void open_after_login() = 0;

  protected:
    ~MainWindowFace() = default;
};
