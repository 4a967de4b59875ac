/*
 * Corrects the pair of lists after one of them changes: the list that changed mostly keeps its
 * value and the other gives way.
 */
#include "startup/intervallists.h"
#include <QComboBox>

namespace {

void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    // A text the list does not hold leaves the selection as it was.
    if (i >= 0 && list->currentIndex() != i) list->setCurrentIndex(i);
}

} // namespace

void settle_interval_lists(QComboBox* hours, QComboBox* minutes, IntervalList changed) {
    const QString h = hours->currentText();
    const QString m = minutes->currentText();
    if (changed == IntervalList::Hours) {
        if (h == QLatin1String("24")) {
            choose(minutes, QStringLiteral("00"));
            minutes->setEnabled(false);
            return;
        }
        // 45, not 15: the shortest interval that keeps the minutes the user did not choose.
        if (h == QLatin1String("0") && m == QLatin1String("00"))
            choose(minutes, QStringLiteral("45"));
        minutes->setEnabled(true);
        return;
    }
    // Minutes set from 15 to 00 at hours 0 turn the hours to 24; the run for that change then
    // disables the minutes.
    if (m == QLatin1String("00")) {
        if (h == QLatin1String("0")) choose(hours, QStringLiteral("24"));
    } else if (h == QLatin1String("24")) {
        choose(minutes, QStringLiteral("00"));
    }
}
