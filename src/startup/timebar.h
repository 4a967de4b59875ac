#pragma once
// A time bar: a read-only time box and, right beside it, a tiny vertical scroll bar of the
// quarter-hour grid (value v from 4 at the top to 99 stands for slot 99 - v, so the up arrow
// makes the time later). Each real change of the bar's value shows its time in the box and
// stores it at once in a time field of the data source's current row, with every changed bound
// control. Both schedule editors and the wizard's time page use it.
#include <QObject>
#include <QString>
#include <QVariant>

class QLineEdit;
class QScrollBar;
class QWidget;
class DataSource;

class TimeBar : public QObject {
    Q_OBJECT
  public:
    // The box and the bar are made in parent with the given object names. An empty label
    // makes the pair silent: a failing step of its write is not logged. design_value is where
    // the bar stands when its window opens (99 for a start time, 4 for an end time).
    TimeBar(QWidget* parent, const char* box_name, const char* bar_name, DataSource* source,
            QString field, QString label, int design_value);

    // In twips from the parent's client area: the box at box_left, the bar at bar_left.
    void place(double box_left, double top, double bar_left);
    void place(double box_left, double top);

    // Shows a stored time: the box takes its text, then the bar its value, which stores the
    // time again (on the grid) when the value differs from where the bar stands. A time the
    // bar cannot show (none, unreadable, after 11:52 PM) shows and stores the design time or
    // 11:45 PM.
    void load(const QVariant& stored);

    // The bar's change handler (connected to the bar's valueChanged).
    void Change();

    QLineEdit* box;
    QScrollBar* bar;

    static constexpr double box_width = 1335;
    static constexpr double bar_width = 135;
    static constexpr double height = 285;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Puts the box and the bar back at what the row holds, running nothing.
    void show_stored();

    DataSource* source_;
    QString field_;
    QString label_;
    int design_;
    int stored_value_;
    QString stored_text_;
};
