/*
 * Checks the rules that keep an interval's hour and minute lists consistent, by choosing entries
 * in a given order and reading what both lists settle on. Each choice emits a signal that calls
 * settle_interval_lists with the list that changed. When the rules alter the other list, its
 * signal runs them again, so they have to reach a stable pair.
 */
#include "startup/intervallists.h"
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// The two lists wired as the windows wire them: every selection change runs the rules.
struct Lists {
    QComboBox hours, minutes;
    Lists() {
        for (int h = 0; h <= 24; ++h)
            hours.addItem(QString::number(h));
        for (const char* m : {"00", "15", "30", "45"})
            minutes.addItem(m);
        // Qt selects the first item added to an empty combo box. Clearing that before connecting
        // keeps the rules out of the setup and makes a first choice of "0" or "00" a real change
        // that emits the signal.
        hours.setCurrentIndex(-1);
        minutes.setCurrentIndex(-1);
        QObject::connect(&hours, &QComboBox::currentIndexChanged, [this] {
            settle_interval_lists(&hours, &minutes, IntervalList::Hours);
        });
        QObject::connect(&minutes, &QComboBox::currentIndexChanged, [this] {
            settle_interval_lists(&hours, &minutes, IntervalList::Minutes);
        });
    }
    void choose(QComboBox& list, const char* text) { list.setCurrentIndex(list.findText(text)); }
};

} // namespace

TEST(IntervalLists, RulesByTheListChosen) {
    struct Case {
        const char* first_list; // "h" or "m"
        const char* first;
        const char* second_list;
        const char* second;
        const char* hours;
        const char* minutes;
        bool minutes_enabled;
    };
    // The order decides: 0 and 00 together become 0:45 when the hours were chosen last, but 24:00
    // when the minutes were.
    const Case cases[] = {
        {"h", "1", "m", "30", "1", "30", true},
        {"m", "00", "h", "0", "0", "45", true},  // hours 0 while minutes 00: 45, not 15
        {"h", "0", "m", "00", "24", "00", false}, // minutes 00 while hours 0: 24 hours
        {"m", "30", "h", "24", "24", "00", false}, // 24 forces 00
        {"h", "24", "h", "3", "3", "00", true},    // leaving 24 enables the minutes again
        {"m", "15", "h", "0", "0", "15", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        Lists l;
        l.choose(*c.first_list == 'h' ? l.hours : l.minutes, c.first);
        l.choose(*c.second_list == 'h' ? l.hours : l.minutes, c.second);
        EXPECT_EQ(l.hours.currentText().toStdString(), c.hours);
        EXPECT_EQ(l.minutes.currentText().toStdString(), c.minutes);
        EXPECT_EQ(l.minutes.isEnabled(), c.minutes_enabled);
    }
}

TEST(IntervalLists, MinutesOtherThan00AtHours24FallBackTo00) {
    Lists l;
    l.choose(l.hours, "24");
    // Disabling stops the user but not setCurrentIndex, whose signal still fires, so the rule
    // itself has to undo the 30.
    l.minutes.setCurrentIndex(l.minutes.findText("30")); // from code, while disabled
    EXPECT_EQ(l.minutes.currentText(), "00");
    EXPECT_EQ(l.hours.currentText(), "24");
}
