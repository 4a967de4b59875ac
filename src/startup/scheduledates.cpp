/*
 * Stores the date range choices of a schedule editor as they are made, each through write_field on
 * the source's current row. When a write fails, show_stored puts the controls back to the stored
 * row and tells the user; the writing_ flag, shared by all editors, keeps that from starting
 * another write.
 */
#include "startup/scheduledates.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/rowwrite.h"
#include "store/datasource.h"
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

void ScheduleDates::enable_range(bool on) const {
    for (QWidget* w : std::initializer_list<QWidget*>{from_label, to_label, from, to})
        w->setEnabled(on);
}

namespace {

// A write of the date range is under way (one at a time, on the one interface thread): the
// controls that its failure puts back to the stored row do not store again.
bool writing_ = false;

// Clears the flag however the handler is left, an exception included. Each handler holds it to its
// end, so show_stored runs under it.
struct Writing {
    Writing() { writing_ = true; }
    ~Writing() { writing_ = false; }
};

} // namespace

void ScheduleDates::choose_all(const QString& label) const {
    if (writing_) return;
    const Writing writing;
    Trap trap(label);
    const bool stored = write_field(trap, *source, "alldates", true);
    trap([&] { enable_range(false); });
    if (!stored) show_stored("date choice");
}

void ScheduleDates::choose_specific(const QString& label) const {
    if (writing_) return;
    const Writing writing;
    Trap trap(label);
    const bool stored = write_field(trap, *source, "alldates", false);
    trap([&] {
        if (specific->isChecked()) enable_range(true);
    });
    if (!stored) show_stored("date choice");
}

void ScheduleDates::write_date(QDateEdit* picker, const QString& field,
                               const QString& label) const {
    if (writing_) return;
    const Writing writing;
    Trap trap(label);
    if (!write_field(trap, *source, field, picker->date())) show_stored("date");
}

void ScheduleDates::show_stored(const QString& what) const {
    try {
        // Read before any control is touched: if it throws, the controls stay as they are and the
        // user is still told.
        const bool all_dates = source->recordset().field("alldates").toBool();
        // Blocked so that setting the options and pickers from code runs none of their handlers.
        QSignalBlocker quiet_all(all), quiet_specific(specific), quiet_from(from), quiet_to(to);
        (all_dates ? all : specific)->setChecked(true);
        enable_range(!all_dates);
        source->update_controls();
    } catch (...) {
    }
    ui::tell_not_saved(what);
}
