/*
 * Pairs a read-only text box with a scroll bar and writes each move of the bar to one field of the
 * source's current row. A move arrives in Change, which sets the box, stores its text through
 * write_field and remembers value and text as the last stored pair. If that fails, show_stored
 * brings the pair back.
 */
#include "startup/timebar.h"
#include "platform/ui.h"
#include "startup/basCommon.h"
#include "startup/rowwrite.h"
#include "startup/timegrid.h"
#include "store/datasource.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

TimeBar::TimeBar(QWidget* parent, const char* box_name, const char* bar_name, DataSource* source,
                 QString field, QString label, int design_value)
    : QObject(parent), source_(source), field_(std::move(field)), label_(std::move(label)),
      design_(design_value), stored_value_(design_value),
      stored_text_(timegrid::bar_time_text(design_value)) {
    box = new QLineEdit(parent);
    box->setObjectName(box_name);
    // Only the bar sets the time, so what the box shows is what the row holds.
    box->setReadOnly(true);
    box->setText(stored_text_);
    box->installEventFilter(this);
    bar = new QScrollBar(Qt::Vertical, parent);
    bar->setObjectName(bar_name);
    bar->setRange(timegrid::BarMin, timegrid::BarMax);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(design_value);
    bar->setFocusPolicy(Qt::StrongFocus);
    // Connected after the design value is set, so that building the control writes nothing to the
    // row.
    connect(bar, &QScrollBar::valueChanged, this, &TimeBar::Change);
    place(0, 0);
}

void TimeBar::place(double box_left, double top, double bar_left) {
    ui::place_twips(box, box_left, top, box_width, height);
    ui::place_twips(bar, bar_left, top, bar_width, height);
}

void TimeBar::place(double box_left, double top) {
    place(box_left, top, box_left + box_width);
}

void TimeBar::load(const QVariant& stored) {
    std::optional<int> value = timegrid::bar_value_of_time(stored);
    if (!value || *value < timegrid::BarMin) {
        // A time that cannot be read shows the design value, one below the bar's range shows
        // BarMin.
        const int shown = value ? timegrid::BarMin : design_;
        box->setText(timegrid::bar_time_text(shown));
        // Stored as shown, even when the bar already stands there.
        if (bar->value() != shown)
            bar->setValue(shown);
        else
            Change();
        return;
    }
    box->setText(timegrid::time_text_of(stored));
    // The pair is remembered before the bar moves: the move runs Change, and a failed write there
    // must return to this row's time, not to that of the row loaded before.
    stored_text_ = box->text();
    stored_value_ = *value;
    bar->setValue(*value);
}

void TimeBar::Change() {
    Trap trap = label_.isEmpty() ? Trap::silent() : Trap(label_);
    const int value = bar->value();
    trap([&] { box->setText(timegrid::bar_time_text(value)); });
    // write_field reports only its own steps, so the trap is asked as well about setting the box.
    if (write_field(trap, *source_, field_, box->text()) && !trap.failed()) {
        stored_value_ = value;
        stored_text_ = box->text();
        return;
    }
    show_stored();
    ui::tell_not_saved("time");
}

void TimeBar::show_stored() {
    // Without the blocker, moving the bar back would run Change and start another write.
    QSignalBlocker quiet(bar);
    bar->setValue(stored_value_);
    box->setText(stored_text_);
}

bool TimeBar::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys in the box step the bar, as its arrows do.
    if (watched == box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Up subtracts because a vertical scroll bar has its minimum at the top. The step
            // changes the bar's value, so it is stored through Change like a click.
            bar->triggerAction(key == Qt::Key_Up ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
