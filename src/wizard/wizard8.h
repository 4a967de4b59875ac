#pragma once
// The wizard's schedule days-and-times page: the weekdays and the daily start and end time.
#include "wizard/schedulepage.h"
#include <array>

class QCheckBox;
class QLineEdit;
class QScrollBar;
class TimeBar;

class wizard8 : public SchedulePage {
    Q_OBJECT
  public:
    wizard8();
    static QString form_name() { return QStringLiteral("wizard8"); }
    void Form_Load() override;
    bool next_checks(QString& go) override;

    QCheckBox* checkmon;
    QCheckBox* checktues;
    QCheckBox* checkwed;
    QCheckBox* checkthurs;
    QCheckBox* checkfri;
    QCheckBox* checksat;
    QCheckBox* checksun;
    TimeBar* starttime;
    TimeBar* endtime;
    QLineEdit* txtstarttime;
    QScrollBar* vscrollstarttime;
    QLineEdit* txtendtime;
    QScrollBar* vscrollendtime;

  private:
    std::array<QCheckBox*, 7> days() const; // Monday first
};
