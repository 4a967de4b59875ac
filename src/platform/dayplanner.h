#pragma once
// A day planner: one row per quarter hour of one day (rows 0 to 96, row 96 closing the day),
// a caption above the rows, a selected row, double-click, and a task list of at most 255 tasks
// drawn beside the rows they cover.
#include <QColor>
#include <QString>
#include <QTime>
#include <QWidget>
#include <optional>
#include <vector>

class QLabel;
class QTableWidget;

class DayPlanner : public QWidget {
    Q_OBJECT
  public:
    static constexpr int RowCount = 97;
    static constexpr int LastRow = RowCount - 1;
    static constexpr int MaxTasks = 255;

    struct Task {
        QTime start;
        QTime end;
        QString text;
        std::optional<QColor> colour; // none: the planner's own task colour
    };

    class TaskList {
      public:
        void RemoveAll();
        // Times as text ("hh:nn AM/PM", as TimeFromIndex gives them, or "hh:nn" on the 24-hour
        // clock). A text that is no time throws AppError 3421; a task beyond the 255th throws
        // AppError 32103 and is not added.
        void Add(const QString& start, const QString& end, const QString& text,
                 std::optional<QColor> colour = std::nullopt);
        void Add(QTime start, QTime end, const QString& text,
                 std::optional<QColor> colour = std::nullopt);
        int count() const { return static_cast<int>(tasks_.size()); }
        const Task& at(int index) const { return tasks_.at(static_cast<size_t>(index)); }

      private:
        friend class DayPlanner;
        explicit TaskList(DayPlanner* owner) : owner_(owner) {}
        DayPlanner* owner_;
        std::vector<Task> tasks_;
    };

    explicit DayPlanner(QWidget* parent = nullptr);

    TaskList& Tasks() { return tasks_; }
    const TaskList& Tasks() const { return tasks_; }
    // Draws the task list now (changes to it are otherwise drawn once control returns to the
    // event loop).
    void refresh();

    // The time text of a row: its start, "hh:nn AM/PM" ("12:00 AM", "12:15 AM", ...,
    // "11:45 PM"). Row 96 ends the day and reads "11:59 PM", so that an end time taken from it
    // is never earlier than the start of the row before it and still falls in that row.
    // A row outside 0 to 96 throws AppError 3000.
    static QString TimeFromIndex(int row);
    // The row in which a time of day falls (0 to 95).
    static int IndexFromTime(QTime time);

    QString Caption() const;
    void setCaption(const QString& caption);

    int selected_row() const;
    void set_selected_row(int row);

  signals:
    // A row was double-clicked, or Enter pressed on the selected row; it is the selected row
    // by then.
    void DblClick();
    void selected_row_changed(int row);

  protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void schedule_redraw();
    void redraw();
    void measure_times(); // the time column's width, from its texts

    QLabel* caption_;
    QTableWidget* rows_ = nullptr;
    TaskList tasks_;
    bool redraw_pending_ = false;
    int time_width_ = 0;
    bool shown_before_ = false;
};
