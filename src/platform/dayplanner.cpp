/*
 * Draws one day's tasks as coloured blocks in a table whose first column holds the quarter-hour
 * times and whose other columns are lanes for overlapping tasks. Changes to the task list store
 * the task and queue a redraw; redraw() then gives each task a lane and rebuilds the lane cells.
 * Both passes of redraw() take their rows from rows_of(), so the rows reserved and the rows
 * painted agree. Selection, double-click and Enter are picked up from the inner table and passed
 * on as the widget's own signals.
 */
#include "platform/dayplanner.h"
#include "platform/error.h"
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int MinutesPerRow = 15;
const QColor default_task_colour(255, 255, 192);

// "hh:nn AM/PM", "h:nn am", "hh:nn:ss PM", or "hh:nn" / "hh:nn:ss" on the 24-hour clock.
std::optional<QTime> parse_time(const QString& text) {
    static const QRegularExpression form(
        R"(^\s*(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?\s*$)");
    const auto m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (!half.isEmpty()) {
        // With AM or PM the hour must be 1 to 12, so "13:00 PM" and "0:30 AM" are refused.
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 counts as 0 before the half day is added: "12:30 AM" gives 0:30, "12:30 PM" gives
        // 12:30 and "1:30 PM" gives 13:30.
        hour = hour % 12 + (half == "PM" ? 12 : 0);
    }
    const QTime t(hour, minute, second);
    // The pattern checks only the number of digits; this turns away "24:00" or "10:60".
    if (!t.isValid()) return std::nullopt;
    return t;
}

int minutes_of(QTime t) {
    return t.hour() * 60 + t.minute();
}

// The rows a task covers: from the row its start falls in up to the row its end reaches into;
// at least its start row.
std::pair<int, int> rows_of(const DayPlanner::Task& task) {
    const int first = DayPlanner::IndexFromTime(task.start);
    // Seconds past the minute count as one more minute, so an end at 9:15:30 reaches into the 9:15
    // row while 9:15:00 does not.
    const int end_minutes = minutes_of(task.end) + (task.end.second() > 0 ? 1 : 0);
    // Rounds up to the first row not covered. For 9:00 to 9:20 the end is minute 560 and (560 +
    // 14) / 15 is 38, so rows 36 and 37 are covered.
    const int past = (end_minutes + MinutesPerRow - 1) / MinutesPerRow;
    // An end at or before the start still yields one row. The closing row 96 is never covered, and
    // as first is at most 95 the lower bound cannot pass the upper one.
    return {first, std::clamp(past, first + 1, DayPlanner::LastRow)};
}

// White text goes on dark backgrounds and black on the rest; the default task colour has a
// lightness of about 223 and so gets black.
QColor text_colour_on(const QColor& background) {
    return background.lightness() < 140 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

void DayPlanner::TaskList::RemoveAll() {
    tasks_.clear();
    owner_->schedule_redraw();
}

void DayPlanner::TaskList::Add(const QString& start, const QString& end, const QString& text,
                               std::optional<QColor> colour) {
    // Both texts are parsed before anything is stored, so one bad time leaves the list as it was.
    const auto s = parse_time(start);
    const auto e = parse_time(end);
    if (!s || !e) throw AppError(err::ConversionError, "Data type conversion error.");
    Add(*s, *e, text, colour);
}

void DayPlanner::TaskList::Add(QTime start, QTime end, const QString& text,
                               std::optional<QColor> colour) {
    if (!start.isValid() || !end.isValid())
        throw AppError(err::ConversionError, "Data type conversion error.");
    // Checked before the push, so a refused task changes nothing and queues no redraw. An end
    // earlier than the start is not refused here; rows_of() copes with it.
    if (count() >= MaxTasks) throw AppError(err::TooManyTasks, "A day holds at most 255 tasks.");
    tasks_.push_back(Task{start, end, text, colour});
    owner_->schedule_redraw();
}

DayPlanner::DayPlanner(QWidget* parent) : QWidget(parent), tasks_(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    caption_ = new QLabel(this);
    caption_->setObjectName("caption");
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Raised);
    caption_->setMargin(3);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    layout->addWidget(caption_);

    rows_ = new QTableWidget(RowCount, 2, this);
    rows_->setObjectName("rows");
    rows_->horizontalHeader()->hide();
    rows_->verticalHeader()->hide();
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setShowGrid(true);
    rows_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rows_->verticalHeader()->setDefaultSectionSize(rows_->fontMetrics().height() + 6);
    layout->addWidget(rows_);
    setFocusProxy(rows_);

    // Fills the cells directly rather than through the queue, so the table has its items before
    // the first row is made current.
    redraw();
    // Done before the signals are connected, so the initial selection is not announced.
    rows_->setCurrentCell(0, 0);

    connect(rows_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                // Moving between lanes of the same row is no change of row, and a row of -1 means
                // that no cell is current; neither is passed on.
                if (row != previous && row >= 0) emit selected_row_changed(row);
            });
    connect(rows_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        set_selected_row(row);
        emit DblClick();
    });
    // Enter on the selected row does what a double-click does, for keyboard users.
    rows_->installEventFilter(this);
}

bool DayPlanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rows_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selected_row() >= 0) {
            emit DblClick();
            // Swallows the key so that the table does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DayPlanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing measures and scrolls; later ones keep the position the user left.
    if (shown_before_) return;
    shown_before_ = true;
    measure_times(); // in the font and style the window gave it

    // The working day is what one looks at first.
    rows_->scrollToItem(rows_->item(32, 0), QAbstractItemView::PositionAtTop);
}

QString DayPlanner::TimeFromIndex(int row) {
    if (row < 0 || row > LastRow) throw AppError(err::General, "There is no such row.");
    // Row 96 would be 1440 minutes, which QTime wraps round to midnight, hence its fixed time. Row
    // 36 gives 540 minutes, "09:00 AM".
    const QTime t = row == LastRow ? QTime(23, 59) : QTime(0, 0).addSecs(row * MinutesPerRow * 60);
    return t.toString("hh:mm AP");
}

int DayPlanner::IndexFromTime(QTime time) {
    // Rounds down to the row's start: 9:14 is minute 554 and falls in row 36. An invalid QTime has
    // negative parts and ends up in row 0.
    return std::clamp(minutes_of(time) / MinutesPerRow, 0, LastRow - 1);
}

QString DayPlanner::Caption() const {
    return caption_->text();
}

void DayPlanner::setCaption(const QString& caption) {
    caption_->setText(caption);
}

// Gives -1 when no cell is current, which the Enter handling checks for.
int DayPlanner::selected_row() const {
    return rows_->currentRow();
}

void DayPlanner::set_selected_row(int row) {
    // A row outside the table is ignored here, whereas TimeFromIndex() throws for one.
    if (row < 0 || row > LastRow) return;
    // Keeps the current lane; the column is -1 when nothing is current, and then column 0 is used.
    // A change of row also emits selected_row_changed.
    rows_->setCurrentCell(row, std::max(0, rows_->currentColumn()));
}

void DayPlanner::refresh() {
    redraw();
}

void DayPlanner::measure_times() {
    rows_->resizeColumnToContents(0);
    // The width is remembered because redraw() sets it again each time without measuring.
    time_width_ = rows_->columnWidth(0);
}

void DayPlanner::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The table pointer is null until the constructor makes the table, and the time column is
    // empty until the first redraw(); before that there is nothing to measure.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        if (rows_ && rows_->item(0, 0)) measure_times();
}

void DayPlanner::schedule_redraw() {
    // One queued call serves all changes made before it runs.
    if (redraw_pending_) return;
    redraw_pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A refresh() in the meantime has already drawn the changes and cleared the flag, so
            // the queued call has nothing left to do.
            if (redraw_pending_) redraw();
        },
        Qt::QueuedConnection);
}

void DayPlanner::redraw() {
    redraw_pending_ = false;

    // Each task takes the first lane free over all of its rows.
    std::vector<std::vector<bool>> lanes;
    // Carries each task's lane from this pass to the painting pass below; both use the task's
    // index in the list.
    std::vector<int> lane_of(tasks_.tasks_.size());
    for (size_t i = 0; i < tasks_.tasks_.size(); ++i) {
        const auto [first, past] = rows_of(tasks_.tasks_[i]);
        // Tasks at 9:00-10:00, 9:30-10:30 and 10:00-11:00 cover rows 36-39, 38-41 and 40-43. The
        // second needs a new lane, while the third fits in the first lane again.
        size_t lane = 0;
        for (; lane < lanes.size(); ++lane)
            if (std::none_of(lanes[lane].begin() + first, lanes[lane].begin() + past,
                             [](bool taken) { return taken; }))
                break;
        if (lane == lanes.size()) lanes.emplace_back(RowCount, false);
        std::fill(lanes[lane].begin() + first, lanes[lane].begin() + past, true);
        lane_of[i] = static_cast<int>(lane);
    }

    // One column for the times and at least one lane, so that an empty day still shows a blank
    // column beside them.
    const int columns = 1 + std::max<int>(1, static_cast<int>(lanes.size()));
    rows_->setColumnCount(columns);
    // The time column's texts never change: they are made and measured once, so that a redraw
    // that changes the number of lanes does not measure 97 texts again.
    if (!rows_->item(0, 0)) {
        for (int r = 0; r < RowCount; ++r) {
            auto* time = new QTableWidgetItem(TimeFromIndex(r));
            time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            rows_->setItem(r, 0, time);
        }
        measure_times();
    }
    rows_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    rows_->setColumnWidth(0, time_width_);
    for (int c = 1; c < columns; ++c)
        rows_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);

    // Fresh items wipe the text, colours and tooltips of the last drawing; the table owns its
    // items and deletes those replaced. Column 0 is left alone.
    for (int r = 0; r < RowCount; ++r)
        for (int c = 1; c < columns; ++c)
            rows_->setItem(r, c, new QTableWidgetItem);
    for (size_t i = 0; i < tasks_.tasks_.size(); ++i) {
        const Task& task = tasks_.tasks_[i];
        const auto [first, past] = rows_of(task);
        const QColor back = task.colour.value_or(default_task_colour);
        for (int r = first; r < past; ++r) {
            QTableWidgetItem* cell = rows_->item(r, 1 + lane_of[i]);
            cell->setBackground(back);
            cell->setForeground(text_colour_on(back));
            // The text and tooltip go on the first row only; the other rows of the block just
            // carry the colour.
            if (r == first) {
                cell->setText(task.text);
                cell->setToolTip(TimeFromIndex(first) + " - " + task.end.toString("hh:mm AP") +
                                 "  " + task.text);
            }
        }
    }
}
