// What the other windows ask of the main window (startup/mainwindowface.h).
#include "personal/setup.h"
#include "platform/dayplanner.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "schedules/dayview.h"
#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QListWidget>
#include <QTimer>

QWidget* setup::as_widget() {
    return this;
}

void setup::place_dialog(QWidget* dialog, double down_twips, double right_twips) {
    ui::place_at_offset(dialog, this, down_twips, right_twips);
}

QDate setup::selected_date() const {
    return monthview->selectedDate();
}

int setup::selected_slot() const {
    return dayview->selected_row();
}

void setup::rebuild_day_view(const QDate& date) {
    load_day_view(*dayview, date);
}

void setup::refill_filters() {
    // The loader adds to the lists without emptying them: emptied here, each sender shows once.
    originatorlist->clear();
    subjectlist->clear();
    reload_filters();
}

void setup::offer_administrator(bool on) {
    Toolbar1->button(11)->setVisible(on);
    viewadmin->setEnabled(on);
}

void setup::offer_download_schedule(bool on) {
    Toolbar1->button(15)->setVisible(on);
    viewemail->setEnabled(on);
}

void setup::hide_composer() {
    Toolbar1->button(3)->setVisible(false);
}

void setup::open_after_login() {
    show();
    setCursor(Qt::WaitCursor);
    tmrmain->start();
    if (usertab->currentIndex() != 0) {
        usertab->setCurrentIndex(0);
        usertab->update();
    }
    unsetCursor();
}
