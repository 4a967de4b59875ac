// The interval schedules editor: its tabs, bound controls, immediate writes and switches.
#include "platform/forms.h"
#include "schedules/frmfaxbook.h"
#include "schedules/frmintervals.h"
#include "startup/User.h"
#include "startup/timebar.h"
#include "startup/timegrid.h"
#include "store/datasource.h"
#include "support/hooks.h"
#include "support/session.h"
#include "support/workstation.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

using namespace testsupport;

namespace {

// This number keys both the signed-in user and each SchInterval query below. The deletes sent from
// the other workstation spell out '012' themselves, so a change here must be repeated there.
const QString me = QStringLiteral("012");

// A test arranges its stored rows first, then opens the window, works its controls and reads the
// table back. Comparing the table with the controls is what shows whether a change was written at
// once, with a later update, or not at all.
class IntervalsTest : public UserSessionTest {
  protected:
    IntervalsTest() : UserSessionTest({{"Lee Jones", "012", "1234", false}}, me, "Lee Jones") {}
    // The base SetUp has to run first because the statements here need the installation it
    // prepares. The permission flags are static members of User and outlive a test, so they are
    // set again here for tests that follow one which switched a device off.
    void SetUp() override {
        UserSessionTest::SetUp();
        User::gets_pager = User::gets_fax = User::can_send_call = User::can_send_email = true;
        install->exec("create table writes (n integer)");
        // The trigger adds one row for each updated row, even when the new values equal the old
        // ones. That is how a test can see a write that changes nothing.
        install->exec("create trigger count_writes after update on SchInterval begin "
                      "insert into writes values (1); end");
    }
    frmintervals& opened() { return forms::form<frmintervals>(); }
    // The assignments may hold their own placeholders, and these come before the two in the where
    // clause. The values therefore have to lead the parameter list, followed by the user and the
    // schedule.
    void set_row(int sch_id, const QString& assignments, const QVariantList& values = {}) {
        QVariantList params = values;
        params << me << sch_id;
        install->exec("update SchInterval set " + assignments + " where Peopleid = ? and schID = ?",
                      params);
        // The update just made has fired the trigger too. Emptying the table lets the counts cover
        // what the window writes, not the test's own preparation.
        install->exec("delete from writes");
    }
    // The field is read straight from the table, not from the window, so an edit still pending in
    // a control does not show here. A NULL comes back as an invalid QVariant, which is how an
    // unset number is told from an empty one.
    QVariant stored(int sch_id, const QString& field) const {
        return install->scalar("select " + field +
                                   " from SchInterval where Peopleid = ? and schID = ?",
                               {me, sch_id});
    }
    int writes() const { return install->count("select * from writes"); }
    static QStringList captions(const frmintervals& f) {
        QStringList c;
        for (int i = 0; i < f.tabintervals->count(); ++i)
            c << f.tabintervals->tabText(i);
        return c;
    }
};

// Rows 0 to 9 give the ten tabs, and row -1 gets none, so its name must not appear. An empty or
// NULL name falls back to "Schedule " and the id plus one: row 0 shows "Schedule 1" and row 9
// "Schedule 10". Row 1 keeps its stored "Schedule 1", so that caption appears twice.
TEST_F(IntervalsTest, TheWindowAndItsTabsTakeTheRowsNames) {
    set_row(0, "schdname = ''");
    set_row(9, "schdname = NULL");
    set_row(3, "schdname = ?", {"Nuit d'été"});
    set_row(-1, "schdname = 'Download'");
    frmintervals& f = opened();
    EXPECT_EQ(f.windowTitle(), "Interval Schedules");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(captions(f), QStringList({"Schedule 1", "Schedule 1", "Schedule 2", "Nuit d'été",
                                        "Schedule 4", "Schedule 5", "Schedule 6", "Schedule 7",
                                        "Schedule 8", "Schedule 10"}));
    EXPECT_EQ(f.tabintervals->currentIndex(), 0);
    // The fallback caption belongs to the tab alone. The bound box still shows the empty name that
    // is stored.
    EXPECT_EQ(f.txtschedulename->text(), "");
    EXPECT_EQ(f.datschedule->DatabaseName, User::data_path);
    EXPECT_EQ(f.datschedule2->DatabaseName, User::data_path);
    EXPECT_EQ(f.datconflict->DatabaseName, User::data_path);
    // The seed row: Monday to Friday, the whole day, specific dates, nothing stored again but
    // the date choice.
    EXPECT_TRUE(f.checkmon->isChecked() && f.checkfri->isChecked() && !f.checksat->isChecked());
    EXPECT_EQ(f.txtstarttime->text(), "12:00 AM");
    EXPECT_EQ(f.txtendtime->text(), "11:45 PM");
    EXPECT_TRUE(f.optionspecificdates->isChecked());
    EXPECT_EQ(f.fromdatecombo->date(), QDate(1996, 1, 1));
    EXPECT_EQ(f.todatecombo->date(), QDate(1999, 12, 31));
    EXPECT_EQ(writes(), 1);
    // The seed row has no device ticked, so the boxes and the address button start disabled
    // although the administrator flags allow all four devices.
    EXPECT_FALSE(f.txtfaxnumber->isEnabled() || f.Text1->isEnabled() || f.Text2->isEnabled());
    EXPECT_FALSE(f.sscmdfaxaddress->isEnabled());
}

TEST_F(IntervalsTest, TheCaptionFollowsEachKeystrokeUpToElevenCharacters) {
    frmintervals& f = opened();
    ASSERT_TRUE(show_and_activate(&f));
    f.txtschedulename->setFocus();
    f.txtschedulename->selectAll();
    // The first eleven characters are "Évening;'x'", so the limit falls just after the second
    // quote. The accent, semicolon and quotes also check that such characters reach the caption
    // and the database unchanged.
    const QString typed = "Évening;'x' and more";
    for (int i = 0; i < typed.size(); ++i) {
        // Characters are sent one at a time because the caption has to be right after each key.
        // From the twelfth on, both the caption and the box stay as they were.
        QTest::keyClicks(f.txtschedulename, typed.mid(i, 1));
        EXPECT_EQ(f.tabintervals->tabText(0), typed.left(std::min(i + 1, 11)));
    }
    EXPECT_EQ(f.txtschedulename->text(), "Évening;'x'");
    // Stored with the row's next update.
    EXPECT_EQ(stored(0, "schdname").toString(), "Schedule 0");
    // Moving the end bar from 11:45 PM to 5:00 PM triggers an update of the row, and the typed
    // name travels with it.
    f.vscrollendtime->setValue(31);
    EXPECT_EQ(stored(0, "schdname").toString(), "Évening;'x'");
    f.txtschedulename->clear();
    EXPECT_EQ(f.tabintervals->tabText(0), "");
}

// A click on either option is written without leaving a field or changing the tab, which is why
// the table can be read straight after it.
TEST_F(IntervalsTest, TheDateOptionsEnableThePickersAndStoreTheChoiceAtOnce) {
    frmintervals& f = opened();
    const std::vector<QWidget*> dates{f.lblfrom, f.lblto, f.fromdatecombo, f.todatecombo};
    for (QWidget* w : dates)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    click(f.optionalldates);
    for (QWidget* w : dates)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The test asks for any nonzero value because a true flag is stored as -1 in these tables, not
    // as 1.
    EXPECT_NE(stored(0, "alldates").toInt(), 0);
    click(f.optionspecificdates);
    for (QWidget* w : dates)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(stored(0, "alldates").toInt(), 0);
    // The dates stay in the row while "All dates" is chosen.
    EXPECT_EQ(timegrid::date_of(stored(0, "startdate")), QDate(1996, 1, 1));
}

TEST_F(IntervalsTest, AnAdministratorSwitchAtZeroClosesItsOwnDeviceOnly) {
    struct Case {
        bool* flag;
        const char* tick;
        const char* label;
        // The controls are looked up by object name, so these strings must match the names in the
        // form exactly, including the mixed case of SSCmdfaxaddress3.
        const char* box;  // hidden when closed; null for the pager
        const char* book;
        QString text;
    };
    const Case cases[] = {
        {&User::gets_pager, "pageroption", "Label4", nullptr, nullptr,
         "Your paging options have been disabled by the administrator."},
        {&User::gets_fax, "faxoption", "faxlabel", "txtfaxnumber", "sscmdfaxaddress",
         "Your faxing options have been disabled by the adminstrator."},
        {&User::can_send_call, "SSCheck2", "Label5", "Text1", "sscmdfaxaddress2",
         "Your phone options have been disabled by the adminstrator."},
        {&User::can_send_email, "SSCheck1", "Label10", "Text2", "SSCmdfaxaddress3",
         "Your email options have been disabled by the adminstrator."},
    };
    // These are the captions of the devices left open, in the same order as the cases above. The
    // index i pairs the two arrays, so a case added or moved there needs the same change here.
    const QString open_texts[] = {"", "FAX #:", "Phone #:", "Email address:"};
    // A disabled tick still shows what is stored.
    set_row(0, "faxsend = -1, faxnumber = '555-1000', callsend = -1, emailsend = -1, "
               "pagersend = -1");
    for (const Case& closed : cases) {
        SCOPED_TRACE(closed.tick);
        // All four flags are raised before one is lowered, so that the device closed in the
        // previous round is open again.
        for (const Case& c : cases)
            *c.flag = true;
        *closed.flag = false;
        frmintervals& f = opened();
        for (int i = 0; i < 4; ++i) {
            const Case& c = cases[i];
            // The comparison is by address, which works because both loops take references into
            // the same array. Copying the cases would make every device look open.
            const bool is_closed = &c == &closed;
            auto* tick = f.findChild<QCheckBox*>(c.tick);
            EXPECT_EQ(tick->isEnabled(), !is_closed) << c.tick;
            EXPECT_TRUE(tick->isChecked()) << c.tick;
            EXPECT_EQ(f.findChild<QLabel*>(c.label)->text(), is_closed ? c.text : open_texts[i]);
            if (c.box) {
                EXPECT_EQ(f.findChild<QWidget*>(c.box)->isHidden(), is_closed) << c.box;
                EXPECT_EQ(f.findChild<QWidget*>(c.book)->isHidden(), is_closed) << c.book;
            }
        }
        // The window has to go before the next round, since a form that stays loaded would still
        // show the flags it was opened with.
        forms::unload(frmintervals::form_name());
    }
}

// The phone is ticked first because it is the one device that leaves the focus alone. The e-mail
// and fax ticks that follow must each take it to their own box.
TEST_F(IntervalsTest, TheDeviceTicksEnableTheirBoxesAndMoveTheFocusForFaxAndEmail) {
    frmintervals& f = opened();
    // Focus is given only to widgets in the active window, so the hasFocus checks depend on this
    // step.
    ASSERT_TRUE(show_and_activate(&f));
    click(f.SSCheck2);
    EXPECT_TRUE(f.Text1->isEnabled() && f.sscmdfaxaddress2->isEnabled());
    EXPECT_FALSE(f.Text1->hasFocus());
    click(f.SSCheck1);
    EXPECT_TRUE(f.Text2->isEnabled() && f.SSCmdfaxaddress3->isEnabled());
    EXPECT_TRUE(f.Text2->hasFocus());
    click(f.faxoption);
    EXPECT_TRUE(f.txtfaxnumber->isEnabled() && f.sscmdfaxaddress->isEnabled());
    EXPECT_TRUE(f.txtfaxnumber->hasFocus());
    for (QCheckBox* t : {f.SSCheck2, f.SSCheck1, f.faxoption})
        click(t);
    for (QWidget* w : std::initializer_list<QWidget*>{f.Text1, f.sscmdfaxaddress2, f.Text2,
                                                      f.SSCmdfaxaddress3, f.txtfaxnumber,
                                                      f.sscmdfaxaddress})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // A row with the tick set opens with its box in use.
    set_row(1, "callsend = -1, callnumber = '555-3000'");
    f.tabintervals->setCurrentIndex(1);
    EXPECT_TRUE(f.Text1->isEnabled());
    EXPECT_EQ(f.Text1->text(), "555-3000");
}

// The one address book entry holds both a fax number and an e-mail address. The button that opens
// the book decides which of them is filled in.
TEST_F(IntervalsTest, APickedNumberFillsTheBoxOnlyAfterOkAndIsStoredWithTheNextUpdate) {
    install->exec("insert into peoplelist (peopleid, listname, faxnumber, emailaddress) values "
                  "(?, 'Bob', '555-2000', 'bob@x.org')",
                  {me});
    frmintervals& f = opened();
    click(f.faxoption);
    {
        // The script must be in place before the click, because the click opens a modal window and
        // does not return until that window is closed.
        ModalScript modals;
        modals.expect("frmfaxbook", [](QWidget* w) {
            click(static_cast<frmfaxbook*>(w)->command3d1);
        });
        click(f.sscmdfaxaddress);
    }
    EXPECT_EQ(f.txtfaxnumber->text(), "555-2000");
    // The box already shows the number while the column is still NULL. Moving the start bar next
    // causes the update that stores it.
    EXPECT_FALSE(stored(0, "faxnumber").isValid());
    // Bar value 59 stands for 10:00 AM, while the seed row starts at 12:00 AM, so this is a real
    // change and sets off the update.
    f.vscrollstarttime->setValue(59);
    EXPECT_EQ(stored(0, "faxnumber").toString(), "555-2000");
    // An e-mail address picked earlier never lands in the fax box after a Cancel.
    click(f.SSCheck1);
    {
        ModalScript modals;
        modals.expect("frmfaxbook", [](QWidget* w) {
            click(static_cast<frmfaxbook*>(w)->command3d1);
        });
        click(f.SSCmdfaxaddress3);
    }
    EXPECT_EQ(f.Text2->text(), "bob@x.org");
    {
        ModalScript modals;
        modals.expect("frmfaxbook", [](QWidget* w) {
            click(static_cast<frmfaxbook*>(w)->cancelbutton);
        });
        click(f.sscmdfaxaddress);
    }
    EXPECT_EQ(f.txtfaxnumber->text(), "555-2000");
}

// The first leave writes although the date was not touched. The second carries a changed date and
// the Saturday tick in one update.
TEST_F(IntervalsTest, LeavingADatePickerWritesItsDateEveryTime) {
    frmintervals& f = opened();
    ASSERT_TRUE(show_and_activate(&f));
    // Opening the window has already written the date choice, so the test counts from here and not
    // from zero.
    const int before = writes();
    leave_field(f.todatecombo, f.txtschedulename);
    EXPECT_EQ(writes(), before + 1);
    EXPECT_EQ(stored(0, "enddate").toString(), "1999-12-31 00:00:00");
    f.fromdatecombo->setDate(QDate(2027, 2, 3));
    f.checksat->setChecked(true);
    leave_field(f.fromdatecombo, f.txtschedulename);
    // The total is two, not three or four: setting the date and ticking Saturday in code write
    // nothing by themselves, and leaving the picker stores both together.
    EXPECT_EQ(writes(), before + 2);
    EXPECT_EQ(stored(0, "startdate").toString(), "2027-02-03 00:00:00");
    EXPECT_NE(stored(0, "sat").toInt(), 0);
}

TEST_F(IntervalsTest, TheStartTimeKeysSelectThePartUnderTheCaret) {
    set_row(0, "starttime = '09:15 AM'");
    frmintervals& f = opened();
    ASSERT_EQ(f.txtstarttime->text(), "09:15 AM");
    // The bar runs against the clock, with value = 99 - quarter hour. 09:15 is quarter hour 9 * 4
    // + 1 = 37, and 99 - 37 = 62.
    ASSERT_EQ(f.vscrollstarttime->value(), 62);
    // There is one entry for each caret position in "09:15 AM". Position 2, before the colon,
    // still belongs to the hour, and position 5, before the space, to the minutes.
    const char* parts[] = {"09", "09", "09", "15", "15", "15", "AM", "AM", "AM"};
    for (int caret = 0; caret <= 8; ++caret) {
        f.txtstarttime->deselect();
        f.txtstarttime->setCursorPosition(caret);
        // Releasing Shift runs the key handler without typing anything, so the selection is the
        // whole effect and the stored time stays as it was.
        QTest::keyRelease(f.txtstarttime, Qt::Key_Shift);
        EXPECT_EQ(f.txtstarttime->selectedText(), parts[caret]) << caret;
    }
    EXPECT_EQ(timegrid::time_text_of(stored(0, "starttime")), "09:15 AM");
}

// A time off the quarter-hour grid is rounded down when it is loaded. 10:07 AM becomes quarter
// hour 40, or bar value 99 - 40 = 59, and 05:00 PM is quarter hour 68, or 31.
TEST_F(IntervalsTest, TheBarsLoadTheStoredTimesAndStoreThemOnTheGrid) {
    set_row(0, "starttime = '10:07 AM', endtime = '05:00 PM'");
    frmintervals& f = opened();
    EXPECT_EQ(f.vscrollstarttime->value(), 59);
    EXPECT_EQ(f.vscrollendtime->value(), 31);
    EXPECT_EQ(f.txtstarttime->text(), "10:00 AM");
    // Loading alone puts the rounded time back into the row: 10:07 is gone from the table before
    // the user has touched anything.
    EXPECT_EQ(timegrid::time_text_of(stored(0, "starttime")), "10:00 AM");
    EXPECT_TRUE(f.txtstarttime->isReadOnly() && f.txtendtime->isReadOnly());
}

// Ticks set here stay in the window until the schedule is left. The tab change has to store row 0
// before the controls take on row 1, or the Sunday tick would be lost or land in the wrong row.
TEST_F(IntervalsTest, ATabChangeStoresTheScheduleLeftAndClosingStoresTheOneShown) {
    set_row(1, "schdname = 'Second', alldates = -1, starttime = '08:00 AM'");
    frmintervals& f = opened();
    f.checksun->setChecked(true);
    f.tabintervals->setCurrentIndex(1);
    EXPECT_NE(stored(0, "sun").toInt(), 0);
    EXPECT_EQ(f.txtschedulename->text(), "Second");
    EXPECT_TRUE(f.optionalldates->isChecked());
    EXPECT_FALSE(f.fromdatecombo->isEnabled());
    EXPECT_EQ(f.txtstarttime->text(), "08:00 AM");
    EXPECT_FALSE(f.checksun->isChecked());
    f.checksat->setChecked(true);
    click(f.Command1);
    EXPECT_FALSE(forms::loaded<frmintervals>());
    EXPECT_NE(stored(1, "sat").toInt(), 0);
    // Row -1 has no tab. It is checked to show that closing writes the schedule on display and
    // leaves this one alone.
    EXPECT_EQ(stored(-1, "sat").toInt(), 0);
}

// The window holds a row that another connection removes, so its pending edit has nowhere to go.
// The user is told, the edit is dropped and the move goes ahead, so nobody is held on a schedule
// that is gone.
TEST_F(IntervalsTest, AScheduleDeletedAtAnotherWorkstationIsToldOnceAndLetsTheUserGo) {
    set_row(1, "schdname = 'Second'");
    set_row(2, "schdname = 'Third'");
    frmintervals& f = opened();
    OtherWorkstation other(install->data_path());
    // The delete has to come after the window is open, so that schedule 0 is already on display
    // when its row disappears.
    other.exec("delete from SchInterval where Peopleid = '012' and schID = 0");
    f.checksun->setChecked(true);
    {
        MessageBoxScript boxes;
        boxes.expect("This schedule was deleted at another workstation.");
        f.tabintervals->setCurrentIndex(1);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_EQ(f.tabintervals->currentIndex(), 1);
    EXPECT_EQ(f.txtschedulename->text(), "Second");
    // The next switch is an ordinary one.
    f.checkmon->setChecked(false);
    f.tabintervals->setCurrentIndex(2);
    EXPECT_EQ(stored(1, "mon").toInt(), 0);
    EXPECT_EQ(f.txtschedulename->text(), "Third");
    // So is a close whose shown row went the same way.
    other.exec("delete from SchInterval where Peopleid = '012' and schID = 2");
    // Flipping the tick, whatever its state, gives the window an unsaved change to the deleted row
    // at the moment it is closed.
    f.checksun->setChecked(!f.checksun->isChecked());
    {
        MessageBoxScript boxes;
        boxes.expect("This schedule was deleted at another workstation.");
        click(f.Command1);
        EXPECT_TRUE(boxes.done());
    }
    EXPECT_FALSE(forms::loaded<frmintervals>());
}

} // namespace
