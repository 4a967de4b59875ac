#pragma once
// The date range of a schedule editor: "All dates" or a specific range from FROM to TO, over
// the shown row of the editor's data source. Both schedule editors and the wizard's schedule
// page choose and write it alike; only their handlers' labels and when a picker writes differ.
#include <QString>

class QDateEdit;
class QLabel;
class QRadioButton;
class DataSource;

struct ScheduleDates {
    QRadioButton* all = nullptr;
    QRadioButton* specific = nullptr;
    QLabel* from_label = nullptr;
    QLabel* to_label = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    DataSource* source = nullptr;

    // "All dates" became chosen: alldates stored at once, the range's controls disabled.
    void choose_all(const QString& label) const;
    // "Specific date range" became chosen: alldates cleared at once; then, while that option is
    // chosen, the range's controls enabled.
    void choose_specific(const QString& label) const;
    // A picker's date stored at once into its field (startdate or enddate), as a date value.
    void write_date(QDateEdit* picker, const QString& field, const QString& label) const;

  private:
    void enable_range(bool on) const;
    // After a write that failed: the options and pickers show the row as stored, and the
    // user is told.
    void show_stored(const QString& what) const;
};
