// The e-mail download schedule editor: the interval lists, the writes while it is open, and
// closing, over the seed rows of a user.
#include "platform/forms.h"
#include "schedules/frmemailsch.h"
#include "startup/User.h"
#include "startup/timebar.h"
#include "startup/timegrid.h"
#include "store/datasource.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace testsupport;

namespace {

const QString me = QStringLiteral("012");

class EmailScheduleTest : public UserSessionTest {
  protected:
    // The session is logged in as the one user it creates, whose id is also the key of the rows
    // that the helpers read.
    EmailScheduleTest()
        : UserSessionTest({{"Lee Jones", "012", "1234", false}}, me, "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        // The trigger adds one row to this table for each SchInterval row updated, so a test can
        // count how often the editor writes.
        install->exec("create table writes (n integer)");
        install->exec("create trigger count_writes after update on SchInterval begin "
                      "insert into writes values (1); end");
        // The seed row does not update the inbox; most cases here do.
        set_row("active = -1");
    }
    frmemailsch& opened() { return forms::form<frmemailsch>(); }
    // The values fill the question marks in the assignments in order, and the user's id must come
    // last because its mark stands in the where clause. Clearing the counter at the end keeps this
    // update out of what writes() returns.
    void set_row(const QString& assignments, const QVariantList& values = {}) {
        QVariantList params = values;
        params << me;
        install->exec("update SchInterval set " + assignments +
                          " where Peopleid = ? and schID = -1",
                      params);
        install->exec("delete from writes");
    }
    QVariant stored(const QString& field) const {
        return install->scalar("select " + field +
                                   " from SchInterval where Peopleid = ? and schID = -1",
                               {me});
    }
    int writes() const { return install->count("select * from writes"); }
    // The label is compared whole, including the space at its end.
    int logged(const QString& label) const {
        return install->count("select * from zError where errFunction = ?", {label});
    }
    // findText() gives -1 for a text that is not in the list, which would clear the choice, so the
    // text must match an item.
    static void choose(QComboBox* list, const char* text) {
        list->setCurrentIndex(list->findText(text));
    }
    // Sums up the interval as hours, a colon and minutes, such as "1:15", with " locked" added
    // when the minutes list is disabled. isEnabledTo() looks no further up than frame1, so a frame
    // that is itself disabled does not count as a lock.
    static std::string lists(const frmemailsch& f) {
        return (f.Combo1->currentText() + ":" + f.Combo2->currentText() +
                (f.Combo2->isEnabledTo(f.frame1) ? "" : " locked"))
            .toStdString();
    }
};

TEST_F(EmailScheduleTest, TheWindowOffersItsListsAndNoWayOutButOk) {
    frmemailsch& f = opened();
    EXPECT_EQ(f.windowTitle(), "Email download schedule");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Hours run from 0 to 24, hence 25 items; minutes go in quarter hours, hence 4.
    ASSERT_EQ(f.Combo1->count(), 25);
    EXPECT_EQ(f.Combo1->itemText(24), "24");
    ASSERT_EQ(f.Combo2->count(), 4);
    EXPECT_EQ(f.Combo2->itemText(1), "15");
    EXPECT_FALSE(f.Combo1->isEditable() || f.Combo2->isEditable());
    EXPECT_EQ(f.optionspecificdates->text(), "Specific date range:");
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.frame1->isEnabled());
    EXPECT_EQ(f.SSCommand1->text(), "&OK");
    click(f.SSCommand1);
    EXPECT_FALSE(forms::loaded<frmemailsch>());
}

// The stored minutes are rounded to the nearest quarter hour: 67 gives 60, 113 gives 120 and 1435
// gives 1440. A small positive value that would round to nothing becomes 15, as 5 does. Zero,
// negative, missing and values above a day show as 24 hours, where the minutes list is locked. The
// rounded value is shown at once but reaches the row when the window closes.
TEST_F(EmailScheduleTest, OpeningAndClosingShowsAndStoresTheIntervalTheListsCanHold) {
    struct Case {
        QVariant pollmin;
        std::string shown;
        int stored;
    };
    const Case cases[] = {
        {15, "0:15", 15},          {60, "1:00", 60},       {1440, "24:00 locked", 1440},
        {0, "24:00 locked", 1440}, {QVariant(), "24:00 locked", 1440},
        {-30, "24:00 locked", 1440}, {1485, "24:00 locked", 1440},
        {67, "1:00", 60},          {5, "0:15", 15},         {113, "2:00", 120},
        {1435, "24:00 locked", 1440}, {735, "12:15", 735},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pollmin.toString().toStdString());
        set_row("pollmin = ?", {c.pollmin});
        frmemailsch& f = opened();
        EXPECT_EQ(lists(f), c.shown);
        EXPECT_EQ(stored("pollmin"), c.pollmin) << "stored only at closing";
        click(f.SSCommand1);
        EXPECT_EQ(stored("pollmin").toInt(), c.stored);
        EXPECT_NE(stored("active").toInt(), 0);
    }
}

TEST_F(EmailScheduleTest, TheListsFollowTheirRules) {
    set_row("pollmin = 60");
    frmemailsch& f = opened();
    // Hour 0 with minutes 00 would be no interval at all, so the minutes jump to 45.
    choose(f.Combo1, "0");
    EXPECT_EQ(lists(f), "0:45");
    // Taking the minutes to 00 while the hour is 0 moves to the full day instead, and choosing a
    // smaller hour afterwards unlocks the minutes list.
    choose(f.Combo2, "00");
    EXPECT_EQ(lists(f), "24:00 locked");
    choose(f.Combo1, "3");
    EXPECT_EQ(lists(f), "3:00");
    click(f.SSCommand1);
    EXPECT_EQ(stored("pollmin").toInt(), 180);
}

// The two options decide whether the frame can be used, but its interval still goes into the row
// at closing, here the 30 minutes already stored.
TEST_F(EmailScheduleTest, NotUpdatingTheInboxDisablesTheFrameAndStillStoresTheInterval) {
    set_row("active = 0, pollmin = 30");
    frmemailsch& f = opened();
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_FALSE(f.frame1->isEnabled());
    EXPECT_FALSE(f.Combo1->isEnabled() && f.checkmon->isEnabled());
    click(f.SSCommand1);
    EXPECT_EQ(stored("active").toInt(), 0);
    EXPECT_EQ(stored("pollmin").toInt(), 30);

    // An empty flag counts as updating; choosing writes nothing until closing.
    set_row("active = NULL");
    frmemailsch& g = opened();
    EXPECT_TRUE(g.Option1->isChecked());
    click(g.Option2);
    EXPECT_FALSE(g.frame1->isEnabled());
    click(g.Option1);
    EXPECT_TRUE(g.frame1->isEnabled());
    // Three clicks on the options have left the write count at the one made on opening; the last
    // choice is stored by the close below.
    click(g.Option2);
    EXPECT_EQ(writes(), 1) << "the date choice alone, written back on opening";
    click(g.SSCommand1);
    EXPECT_EQ(stored("active").toInt(), 0);
}

TEST_F(EmailScheduleTest, WhatIsWrittenWhileTheWindowIsOpen) {
    // 10:07 lies between two quarter hours, so opening moves it to 10:00, both in the text box and
    // in the row.
    set_row("starttime = '10:07 AM', endtime = '08:00 AM'");
    frmemailsch& f = opened();
    // The date choice written back, the start time put on the grid; the end, before the start,
    // is on the grid already and stands where its bar goes.
    EXPECT_EQ(writes(), 3);
    EXPECT_EQ(f.txtstarttime->text(), "10:00 AM");
    EXPECT_EQ(timegrid::time_text_of(stored("starttime")), "10:00 AM");
    EXPECT_EQ(timegrid::time_text_of(stored("endtime")), "08:00 AM");
    // A FROM after the TO is stored as it is, on every change, as a date value.
    f.fromdatecombo->setDate(QDate(2030, 6, 1));
    EXPECT_EQ(stored("startdate").toString(), "2030-06-01 00:00:00");
    EXPECT_EQ(stored("enddate").toString(), "1999-12-31 00:00:00");
    // A weekday goes with the next write of the row.
    f.checksat->setChecked(true);
    EXPECT_EQ(stored("sat").toInt(), 0);
    // Choosing all dates writes the row at once, and the Saturday tick set before goes along with
    // it. The dates already stored are kept, as the checks after the close show.
    click(f.optionalldates);
    EXPECT_NE(stored("alldates").toInt(), 0);
    EXPECT_NE(stored("sat").toInt(), 0);
    EXPECT_FALSE(f.fromdatecombo->isEnabled() || f.lblto->isEnabled());
    f.checksun->setChecked(true);
    click(f.SSCommand1);
    EXPECT_NE(stored("sun").toInt(), 0);
    EXPECT_EQ(stored("startdate").toString(), "2030-06-01 00:00:00");
    EXPECT_EQ(stored("enddate").toString(), "1999-12-31 00:00:00");
}

// Moves the editor's recordset off its row so that each write fails, then drives both time bars
// and closes twice. The bars must fall back to the stored times rather than show values that were
// not saved.
TEST_F(EmailScheduleTest, ABarWriteThatFailsShowsTheStoredTimeAndSaysSo) {
    frmemailsch& f = opened();
    // Clears the log so that the counts below hold nothing but the failures caused here.
    install->exec("delete from zError");
    // The row can no longer be opened for editing.
    f.datschedule->recordset().move_next();
    {
        MessageBoxScript boxes;
        boxes.expect("The time could not be saved.").expect("The time could not be saved.");
        f.vscrollendtime->setValue(31);
        f.vscrollstarttime->setValue(59);
    }
    EXPECT_EQ(logged("frmintervals_vscrollendtime_change "), 3);
    EXPECT_EQ(install->count("select * from zError"), 3) << "the start bar logs nothing";
    EXPECT_EQ(f.txtendtime->text(), "11:45 PM");
    // The bars run backwards in quarter hours: 12:00 AM stands at 99, and 11:45 PM, which is 95
    // steps later, at 99 - 95 = 4.
    EXPECT_EQ(f.vscrollendtime->value(), 4);
    EXPECT_EQ(f.txtstarttime->text(), "12:00 AM");
    EXPECT_EQ(f.vscrollstarttime->value(), 99);
    // The close fails as well and is told; the next close lets the user out.
    MessageBoxScript boxes;
    boxes.expect("The download schedule could not be saved.")
        .expect("The download schedule could not be saved.");
    // The first failed close keeps the window open for another try; a second failure closes it all
    // the same, so the user is not shut in.
    click(f.SSCommand1);
    EXPECT_TRUE(forms::loaded<frmemailsch>());
    click(f.SSCommand1);
    EXPECT_FALSE(forms::loaded<frmemailsch>());
}

// Runs the second close both ways. When the trigger is gone, the chosen 5 hours are stored as 300
// minutes; when it fails again, the window closes and the row keeps its 60.
TEST_F(EmailScheduleTest, AFailedCloseIsToldKeepsTheChoiceAndTheNextCloseGoesThrough) {
    const QString not_saved =
        "The download schedule could not be saved.  Nothing was changed; please try again.";
    for (const bool fails_again : {false, true}) {
        SCOPED_TRACE(fails_again ? "fails again" : "stores next time");
        set_row("pollmin = 60");
        frmemailsch& f = opened();
        choose(f.Combo1, "5");
        install->exec("create trigger refuse before update on SchInterval begin "
                      "select raise(abort, 'refused'); end");
        {
            MessageBoxScript boxes;
            boxes.expect(not_saved);
            click(f.SSCommand1);
            EXPECT_TRUE(boxes.done());
        }
        ASSERT_TRUE(forms::loaded<frmemailsch>());
        EXPECT_EQ(f.Combo1->currentText(), "5");
        // The log is not cleared between the two passes. The first pass adds one entry, so the
        // first failure of the second pass is entry number 2.
        EXPECT_EQ(logged("frmemailsch_form_unload "), fails_again ? 2 : 1);
        // The trigger has to go before the second close can store, and also before the next pass,
        // whose set_row() updates the same table.
        if (!fails_again) install->exec("drop trigger refuse");
        {
            MessageBoxScript boxes;
            if (fails_again) boxes.expect(not_saved);
            click(f.SSCommand1);
            EXPECT_TRUE(boxes.done());
        }
        EXPECT_FALSE(forms::loaded<frmemailsch>());
        EXPECT_EQ(stored("pollmin").toInt(), fails_again ? 60 : 300);
        if (fails_again) install->exec("drop trigger refuse");
    }
}

TEST_F(EmailScheduleTest, EscapeClosesAsOkDoes) {
    set_row("pollmin = 60");
    frmemailsch& f = opened();
    // The window must be shown and active before it is sent a key press.
    ASSERT_TRUE(show_and_activate(&f));
    choose(f.Combo1, "2");
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(forms::loaded<frmemailsch>());
    EXPECT_EQ(stored("pollmin").toInt(), 120);
}

// Opening without the row must fail in the load itself: one message, one log entry, a result of 0
// from show_modal() and no form left loaded.
TEST_F(EmailScheduleTest, WithoutItsRowTheWindowSaysSoAndNeverOpens) {
    install->exec("delete from SchInterval where Peopleid = ? and schID = -1", {me});
    MessageBoxScript boxes;
    boxes.expect("Your e-mail download schedule could not be found.");
    ModalScript modals; // expects no window
    EXPECT_EQ(ui::show_modal(forms::get("frmemailsch")), 0);
    EXPECT_TRUE(boxes.done());
    EXPECT_FALSE(forms::loaded<frmemailsch>());
    EXPECT_EQ(logged("frmemailsch_form_load "), 1);
    // The user's ten other rows remain and no download row has been put in place of the missing
    // one. The write counter below would not notice an insert, since its trigger fires on updates.
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = ?", {me}), 10);
    EXPECT_EQ(writes(), 0);
}

} // namespace
