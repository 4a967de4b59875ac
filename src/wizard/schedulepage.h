#pragma once
// The wizard's schedule pages edit the user's first interval schedule (schID 0), each through
// its own view of the row. What the user changes is stored as it changes: closing the main
// window ends the program without closing the pages.
#include "wizard/wizardpage.h"

class DataSource;

// True when the logged-in user has the first interval schedule.
bool schedule_row_exists();

class SchedulePage : public WizardPage {
    Q_OBJECT
  public:
    explicit SchedulePage(const QString& name);
    // Opens (again) the page's view of the schedule row.
    void open_schedule();
    // Stores the bound values now; a failure is logged and told, and the controls show the
    // row as stored.
    void store_bound(const QString& label);

    DataSource* datschedule;

  protected:
    void Form_Unload() override;
};
