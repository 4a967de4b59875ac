/*
 * Tests velk7, where a dial-up user sets how often mail is fetched: hours in Combo1 and minutes in
 * Combo2, or Option2 for no download. OK writes active and pollmin into the user's schID -1 row of
 * SchInterval, inside the running installation, and moves on to velk4. row() reads the two back on
 * the program's connection, so "-1 90" means switched on, 90 minutes.
 */
#include "install/velk7.h"
#include "install_fixture.h"
#include <QComboBox>
#include <QRadioButton>

using namespace testsupport;

namespace {

class IntervalTest : public InstallTest {
  protected:
    void SetUp() override {
        InstallTest::SetUp();
        // Another id's download row, left by an older program.
        install->exec("insert into SchInterval (schID, Peopleid, pollmin, active) "
                      "values (-1, '999', 30, 0)");
        begin_installation();
    }
    QString row(const char* id = "123") const {
        return install
            ->scalar("select active || ' ' || pollmin from SchInterval where schID = -1 and "
                     "Peopleid = ?",
                     {id})
            .toString();
    }
    static void choose(QComboBox* list, const char* text) {
        list->setCurrentIndex(list->findText(text));
    }
};

} // namespace

TEST_F(IntervalTest, OpensWithUpdateChosenAndBothListsEmpty) {
    // The stored 90 minutes must not show up in the lists as 1 and 30.
    install->exec("update SchInterval set pollmin = 90 where Peopleid = '123' and schID = -1");
    auto& p = page<velk7>();
    EXPECT_TRUE(p.Option1->isChecked());
    EXPECT_EQ(p.Combo1->currentIndex(), -1);
    EXPECT_EQ(p.Combo2->currentIndex(), -1);
    // Hours run from 0 to 24, which makes 25 entries.
    EXPECT_EQ(p.Combo1->count(), 25);
    EXPECT_EQ(p.Combo1->itemText(24), "24");
    EXPECT_EQ(p.Combo2->count(), 4);
    EXPECT_FALSE(p.Combo1->isEditable());
}

TEST_F(IntervalTest, TheListsSettleAndOkStoresTheInterval) {
    struct Case {
        const char* first; // "h:..." or "m:..."
        const char* second;
        const char* hours;
        const char* minutes;
        bool minutes_enabled;
        const char* stored;
    };
    // A zero interval does not stand, and the choice made last wins: 00 minutes and then 0 hours
    // moves the minutes to 45, while 0 hours and then 00 minutes moves the hours to 24. At 24
    // hours the minutes go to 00 and are disabled, which gives 24 * 60 = 1440. 1 and 30 give 60 +
    // 30 = 90.
    const Case cases[] = {
        {"h:1", "m:30", "1", "30", true, "-1 90"},
        {"h:0", "m:15", "0", "15", true, "-1 15"},
        {"m:00", "h:0", "0", "45", true, "-1 45"},
        {"h:0", "m:00", "24", "00", false, "-1 1440"},
        {"m:30", "h:24", "24", "00", false, "-1 1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        auto& p = page<velk7>();
        // The letter before the colon picks the list, and step + 2 skips the letter and the colon.
        for (const char* step : {c.first, c.second})
            choose(step[0] == 'h' ? p.Combo1 : p.Combo2, step + 2);
        EXPECT_EQ(p.Combo1->currentText().toStdString(), c.hours);
        EXPECT_EQ(p.Combo2->currentText().toStdString(), c.minutes);
        EXPECT_EQ(p.Combo2->isEnabled(), c.minutes_enabled);
        ModalScript modals;
        modals.expect("velk4");
        click(p.nextbutton);
        ASSERT_TRUE(modals.done());
        EXPECT_FALSE(forms::is_loaded("velk7"));
        EXPECT_EQ(row().toStdString(), c.stored);
        forms::unload_all();
    }
    // Both rows have schID -1, so the page's update must also name the user or this one would
    // change too.
    EXPECT_EQ(row("999"), "0 30");
    EXPECT_EQ(plain().count("SchInterval where Peopleid = '123'"), 0);
}

TEST_F(IntervalTest, AnIntervalWithAnEmptyListIsRefused) {
    auto& p = page<velk7>();
    ASSERT_TRUE(show_and_activate(&p));
    // Hours left unchosen are not the same as 0, so the page refuses and puts the focus on Combo1.
    choose(p.Combo2, "15");
    MessageBoxScript boxes;
    boxes.expect("You must enter the time interval in the area provided.");
    click(p.nextbutton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(boxes.shown()[0].title, "Notavo!");
    EXPECT_EQ(QApplication::focusWidget(), p.Combo1);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(row(), "0 15");
}

TEST_F(IntervalTest, DoNotUpdateSwitchesTheDownloadOffAndKeepsTheInterval) {
    // Switched on first, so that the 0 checked below comes from this page and not from the first
    // one. With Option2 the lists may stay empty.
    install->exec("update SchInterval set active = -1 where Peopleid = '123' and schID = -1");
    auto& p = page<velk7>();
    p.Option2->setChecked(true);
    ModalScript modals;
    modals.expect("velk4");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(row(), "0 15");
}

TEST_F(IntervalTest, AFailedStoreIsToldAndThePageStays) {
    install->exec("create trigger refuse before update on SchInterval begin "
                  "select raise(abort, 'no room'); end");
    auto& p = page<velk7>();
    // These 2 hours would store 120; the refused update has to leave the first page's 0 and 15.
    choose(p.Combo1, "2");
    choose(p.Combo2, "00");
    MessageBoxScript boxes;
    boxes.expect("The installation could not save this page: ");
    click(p.nextbutton);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(row(), "0 15");
    EXPECT_TRUE(install::running());
}
