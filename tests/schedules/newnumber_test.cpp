/*
 * Drives the dialog that edits the one-time entry of a single quarter hour, from the double click
 * on the day view to the rows it leaves behind. Tests store interval and one-time rows and set the
 * static User permissions first, because the day view is built from them and the dialog reads its
 * slot from that view. They then change controls, press OK and check SchOnce, the rebuilt view and
 * the messages. OK replaces the quarter hour's entry instead of updating it, so row counts and IDs
 * matter throughout.
 */
#include "personal/setup.h"
#include "platform/forms.h"
#include "platform/ui.h"
#include "schedule_fixture.h"
#include "schedules/frmfaxbook.h"
#include "schedules/newnumber.h"
#include "support/hooks.h"
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class NewNumberTest : public ScheduleTest {
  protected:
    // The User flags are static and shared by all tests, so each one starts with everything
    // permitted and takes away what it needs. A test must do so before open_at, since the dialog
    // looks at the flags when it fills its controls.
    void SetUp() override {
        ScheduleTest::SetUp();
        User::sys_schedule = true;
        User::can_send_page = User::can_send_fax = User::can_send_call = User::can_send_email =
            true;
        User::gets_pager = User::gets_fax = true;
    }
    // The date has to be chosen on the window as well as passed to load_day_view, so that the
    // dialog and the view it was opened from speak of the same Monday.
    setup& main() {
        auto& w = forms::form<setup>();
        w.show();
        w.usertab->setCurrentIndex(1);
        w.monthview->setSelectedDate(monday);
        return w;
    }
    // Opens the dialog on a row of Monday's freshly built day view and drives it once its
    // slot reader has run.
    void open_at(int row, const std::function<void(newnumber&)>& drive) {
        auto& w = main();
        // The view is rebuilt here, so rows stored before open_at are seen and rows from an
        // earlier round of a loop are not.
        load_day_view(monday);
        w.dayview->set_selected_row(row);
        ModalScript modals;
        // The driver is registered before the double click, because that call opens the dialog
        // modally and returns only after it is finished. Capturing by reference works for the same
        // reason: the driver runs while open_at is still on the stack.
        modals.expect("newnumber", [&](QWidget* f) {
            auto& d = *static_cast<newnumber*>(f);
            // The slot reader runs from the event loop after the dialog has opened. Without this
            // call the controls would be checked before the quarter hour's devices had been filled
            // in.
            QCoreApplication::processEvents();
            // A failed ASSERT leaves just this lambda, so drive is skipped but open_at carries on
            // to its last check.
            ASSERT_TRUE(d.slot_read());
            drive(d);
        });
        w.dayview_DblClick();
        EXPECT_TRUE(modals.done());
    }
    int once_rows() { return install->count("select * from SchOnce where peopleid = '101'"); }
};

// The dialog's devices as one line: tick (x or .), enabled (+ or -), a shown marker's text,
// and the box's text (* when it can be edited) or "hidden".
QString describe(newnumber& d) {
    // A fax delivered by an interval reads "fax x- (i) '555-1234'": ticked, locked, marked, and
    // not editable. A free device reads "fax .+ ''". The pager passes no box, as it has no number
    // to enter.
    auto dev = [](const char* name, QCheckBox* option, QLabel* marker, QLineEdit* box) {
        QString s = QString(name) + " " + (option->isChecked() ? "x" : ".") +
                    (option->isEnabled() ? "+" : "-");
        // isHidden reports whether the widget itself was hidden, whatever the state of its
        // parents, so the line does not depend on the window being on screen.
        if (!marker->isHidden()) s += " (" + marker->text() + ")";
        if (box) {
            if (box->isHidden())
                s += " hidden";
            else
                s += " '" + box->text() + "'" + (box->isEnabled() ? "*" : "");
        }
        return s;
    };
    return dev("pager", d.pageroption, d.lblpageinterval, nullptr) + " | " +
           dev("fax", d.faxoption, d.lblfaxinterval, d.phonenumber) + " | " +
           dev("phone", d.phoneoption, d.lblphoneinterval, d.telephonenumber) + " | " +
           dev("email", d.emailoption, d.lblemailinterval, d.emailaddress);
}

// One quarter hour to be read: what is stored, the line describe must give, and the flags to take
// away. The functions get the fixture as an argument because the table is built before any test
// object exists.
struct ReaderCase {
    const char* name;
    std::function<void(ScheduleTest&)> make;
    const char* shows;
    // Left out, this is an empty function, and calling one would throw. The test therefore checks
    // it before the call.
    std::function<void()> permissions = {};
};

class SlotReader : public NewNumberTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(SlotReader, ShowsWhatTheQuarterHourDelivers) {
    const auto& c = GetParam();
    c.make(*this);
    // Both the rows and the flags have to be settled before open_at, which builds the day view and
    // fills the dialog from them.
    if (c.permissions) c.permissions();
    open_at(40, [&](newnumber& d) { EXPECT_EQ(describe(d), c.shows); });
}

const ReaderCase reader_cases[] = {
    {"Empty", [](ScheduleTest&) {}, "pager .+ | fax .+ '' | phone .+ '' | email .+ ''"},
    {"IntervalFaxAndOneTimeCall",
     [](ScheduleTest& t) {
         // One quarter hour fed from two sources: the interval's fax is locked and marked (i),
         // while the one-time call stays open for editing.
         t.interval(0, {{"faxsend", true}, {"faxnumber", "555-1234"}});
         t.once({{"callsend", true}, {"callnumber", "555-9876"}});
     },
     "pager .+ | fax x- (i) '555-1234' | phone x+ '555-9876'* | email .+ ''"},
    {"NumberAsTheTagsLastEntry",
     [](ScheduleTest& t) { t.once({{"faxsend", true}, {"faxnumber", "5551234"}}); },
     "pager .+ | fax x+ '5551234'* | phone .+ '' | email .+ ''"},
    {"FollowedByASixDigitRecordId",
     [](ScheduleTest& t) {
         // Raising the IDs turns 12, for instance, into 200012. The longer ID follows directly
         // after the fax number in the text the dialog reads, and its digits must not be taken as
         // part of that number.
         t.data().exec("update SchInterval set ID = ID + 200000 where Peopleid = '101'");
         t.interval(0, {{"pagersend", true}});
         t.once({{"faxsend", true}, {"faxnumber", "5551234"}});
     },
     "pager x- (i) | fax x+ '5551234'* | phone .+ '' | email .+ ''"},
    {"OneTimeFaxAndCallBeforeIntervalPaging",
     [](ScheduleTest& t) {
         t.interval(0, {{"pagersend", true}});
         t.once({{"faxsend", true}, {"faxnumber", "321"}, {"callsend", true}, {"callnumber", "654"}});
     },
     "pager x- (i) | fax x+ '321'* | phone x+ '654'* | email .+ ''"},
    {"AddressesHoldingTheLettersTheTagIsReadBy",
     [](ScheduleTest& t) {
         // Both values contain pieces the reader looks for, such as "Fax", "S" and "I". They must
         // come back whole and not be cut at those letters or counted as a further device.
         t.interval(0, {{"emailsend", true}, {"fwdemailaddress", "jSmith@Fax.x.org"}});
         t.once({{"callsend", true}, {"callnumber", "555 ISx"}});
     },
     "pager .+ | fax .+ '' | phone x+ '555 ISx'* | email x- (i) 'jSmith@Fax.x.org'"},
    {"PagesSentButNotReceived", [](ScheduleTest&) {},
     "pager .- (Your paging options have been disabled.) | fax .+ '' | phone .+ '' | email .+ ''",
     [] { User::gets_pager = false; }},
    {"PagesNotReceivedWhereAnIntervalPages",
     [](ScheduleTest& t) { t.interval(0, {{"pagersend", true}}); },
     "pager x- (i) | fax .+ '' | phone .+ '' | email .+ ''", [] { User::gets_pager = false; }},
    {"FaxesSentButNotReceived", [](ScheduleTest&) {},
     "pager .+ | fax .- (Your faxing options have been disabled.) hidden | phone .+ '' | email .+ ''",
     [] { User::gets_fax = false; }},
    {"OneTimeFaxWithoutTheSendPermission",
     [](ScheduleTest& t) { t.once({{"faxsend", true}, {"faxnumber", "5551234"}}); },
     "pager .+ | fax x- '5551234' | phone .+ '' | email .+ ''",
     [] { User::can_send_fax = false; }},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, which limits what a case may be called.
INSTANTIATE_TEST_SUITE_P(NewNumber, SlotReader, ::testing::ValuesIn(reader_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewNumberTest, DateLineAndPlace) {
    open_at(40, [&](newnumber& d) {
        EXPECT_EQ(d.windowTitle(), "Zazu Ruzuzo");
        // The date follows the system's own long format, so the expected text is built the same
        // way instead of being written out.
        EXPECT_EQ(d.Label2->text(),
                  QLocale::system().toString(monday, QLocale::LongFormat) + " at 10:00 AM");
        // Row 40 of the day view is 40 * 15 = 600 minutes after midnight, which is 10:00 AM.
        EXPECT_EQ(d.slotIndexText, "40");
        EXPECT_EQ(d.slotTimeText, "10:00 AM");
        const auto& w = forms::form<setup>();
        EXPECT_EQ(d.pos(), w.pos() + QPoint(ui::twips_to_px(1860), ui::twips_to_px(1000)));
        EXPECT_EQ(d.size(), QSize(ui::twips_to_px(4455), ui::twips_to_px(5010)));
        EXPECT_EQ(d.Picture2->accessibleName(), "fax");
        // Escape and the close request leave it open.
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        EXPECT_TRUE(d.isVisible());
    });
}

TEST_F(NewNumberTest, PicturesToggleOnlyEnabledOptions) {
    // The phone is switched off before the dialog opens, so its option is disabled and a click on
    // its picture must change nothing. The fax picture, whose option is enabled, turns it on and
    // off again.
    User::can_send_call = false;
    open_at(40, [&](newnumber& d) {
        d.Picture2_Click();
        EXPECT_TRUE(d.faxoption->isChecked());
        EXPECT_TRUE(d.phonenumber->isEnabled());
        EXPECT_TRUE(d.sscmdfaxaddress->isEnabled());
        // Focus can arrive only in an active window. Where the desktop does not activate the
        // dialog, the second half lets the check pass; elsewhere the box must have the focus.
        EXPECT_TRUE(d.phonenumber->hasFocus() || !d.isActiveWindow());
        d.Picture2_Click();
        EXPECT_FALSE(d.faxoption->isChecked());
        EXPECT_FALSE(d.phonenumber->isEnabled());
        EXPECT_FALSE(d.sscmdfaxaddress->isEnabled());
        d.Picture3_Click();
        EXPECT_FALSE(d.phoneoption->isChecked());
    });
}

// One number tried as both fax and telephone number, since the two follow the same rules with
// different wording.
struct NumberCase {
    const char* number;
    const char* fax_message; // nullptr: accepted
    const char* phone_message;
};

TEST_F(NewNumberTest, NumberRules) {
    // Length is counted in characters, hyphens included. A number starting with '1' needs eight:
    // "1555123" has seven and is refused, "1-555-12" has eight and passes. Other numbers need
    // seven, so "555123" fails and "555-123" passes. A leading '0' is refused at any length.
    const NumberCase cases[] = {
        {"", "You must enter a valid fax machine phone number.",
         "You must enter a valid telephone number."},
        {"0123456789", "That is not a valid fax number.  A '0' can not be the first character.",
         "That is not a valid telephone number.  A '0' can not be the first character."},
        {"1555123",
         "That is not a valid fax number.  Any fax number beginning with a '1' is treated as a "
         "long distance number, and must be followed by the fax phone number.",
         "That is not a valid telephone number.  Any telephone number beginning with a '1' is "
         "treated as a long distance number, and must be followed by the telephone number."},
        {"1-555-12", nullptr, nullptr},
        {"555123",
         "That is not a valid fax number.  All local fax numbers must have at least 7 digits.",
         "That is not a valid telephone number.  All local telephone numbers must have at least "
         "7 digits."},
        {"555-123", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        for (const bool fax : {true, false}) {
            SCOPED_TRACE(std::string(c.number) + (fax ? " fax" : " telephone"));
            const char* message = fax ? c.fax_message : c.phone_message;
            open_at(40, [&](newnumber& d) {
                QCheckBox* option = fax ? d.faxoption : d.phoneoption;
                QLineEdit* box = fax ? d.phonenumber : d.telephonenumber;
                option->setChecked(true);
                box->setText(c.number);
                d.emailaddress->setFocus();
                MessageBoxScript boxes;
                if (message) boxes.expect(message);
                d.okbutton_Click();
                EXPECT_TRUE(boxes.done());
                // A refused number keeps the dialog loaded so that it can be corrected, while an
                // accepted one closes it.
                EXPECT_EQ(forms::is_loaded("newnumber"), message != nullptr);
                if (message) {
                    EXPECT_TRUE(box->hasFocus() || !d.isActiveWindow());
                }
            });
            // A refusal must come before anything is written, so the table is still empty then. An
            // accepted number leaves exactly one row.
            EXPECT_EQ(once_rows(), message ? 0 : 1);
            // Both the row and a dialog left open by a refusal have to go, or the next round would
            // start with a filled quarter hour or an old window.
            install->exec("delete from SchOnce");
            forms::unload("newnumber");
        }
    }
}

TEST_F(NewNumberTest, AnEmptyAddressIsRefused) {
    open_at(40, [&](newnumber& d) {
        d.emailoption->setChecked(true);
        MessageBoxScript boxes;
        boxes.expect("You must enter a valid email address");
        d.okbutton_Click();
        EXPECT_EQ(boxes.shown().at(0).text, "You must enter a valid email address");
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(once_rows(), 0);
}

// The pager is ticked here too, but by the interval, so it does not count as a choice. With the
// fax unticked nothing remains to store, and the one-time row is removed without a new one.
TEST_F(NewNumberTest, NothingChosenClearsTheQuarterHour) {
    interval(0, {{"pagersend", true}});
    once({{"faxsend", true}, {"faxnumber", "5551234"}});
    open_at(40, [&](newnumber& d) {
        d.faxoption->setChecked(false);
        d.okbutton_Click();
    });
    EXPECT_EQ(once_rows(), 0);
    EXPECT_FALSE(forms::is_loaded("newnumber"));
    // The rebuilt day view shows the interval's paging alone.
    EXPECT_EQ(User::day_slot_entries[40].size(), 1u);
}

// With all four devices disabled, OK only closes the dialog. The row is looked up by its ID
// because a replacement would hold a new one, and a plain count could not tell the two apart.
TEST_F(NewNumberTest, AllOptionsDisabledWritesNothing) {
    const qint64 id = once({{"faxsend", true}, {"faxnumber", "5551234"}});
    User::can_send_page = User::can_send_fax = User::can_send_call = User::can_send_email = false;
    open_at(40, [&](newnumber& d) { d.okbutton_Click(); });
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {id}), 1);
    EXPECT_FALSE(forms::is_loaded("newnumber"));
}

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using NewNumberOnBothEngines = testsupport::OnBothEngines<NewNumberTest>;
INSTANTIATE_TEST_SUITE_P(BothEngines, NewNumberOnBothEngines, ::testing::ValuesIn(testsupport::both_engines),
                         testsupport::engine_name);

// OK adds a new row and removes the old one even when nothing was changed. The old ID must be gone
// while the devices, numbers and times stay equal.
TEST_P(NewNumberOnBothEngines, UnchangedOkStoresAnEqualRowWithANewId) {
    const qint64 id = once({{"faxsend", true}, {"faxnumber", "5551234"}, {"callsend", true},
                            {"callnumber", "15551234"}});
    open_at(40, [&](newnumber& d) { d.okbutton_Click(); });
    ASSERT_EQ(once_rows(), 1);
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {id}), 0);
    // The column name goes into the statement as text because a placeholder can stand only for a
    // value. The query expects a single row for the user, which the ASSERT above has made sure of.
    const auto row = [&](const char* f) {
        return install->scalar(QString("select %1 from SchOnce where peopleid = '101'").arg(f));
    };
    EXPECT_EQ(row("faxsend").toInt(), -1);
    EXPECT_EQ(row("faxnumber").toString(), "5551234");
    EXPECT_EQ(row("callsend").toInt(), -1);
    EXPECT_EQ(row("callnumber").toString(), "15551234");
    EXPECT_EQ(row("pagersend").toInt(), 0);
    EXPECT_EQ(row("emailsend").toInt(), 0);
    EXPECT_EQ(row("fwdemailaddress").toString(), "");
    EXPECT_EQ(row("onhold").toInt(), 0);
    EXPECT_EQ(row("schdate").toString(), "2026-12-28 00:00:00");
    // The times carry a fixed day, 1899-12-30, and only their clock part counts. The entry ends
    // one quarter hour after it starts, at 10:15.
    EXPECT_EQ(row("starttime").toString(), "1899-12-30 10:00:00");
    EXPECT_EQ(row("endtime").toString(), "1899-12-30 10:15:00");
    // Both devices come from one row, so the same ID stands before each of them in the text of the
    // quarter hour.
    EXPECT_EQ(User::day_slots[40], QString("%1S- Fax 5551234 %1S- Phone 15551234  ")
                                       .arg(row("ID").toLongLong()));
}

// A one-time entry for the whole day stays whole: the quarter hour gets its own entry beside
// it, and an untick that the whole-day entry still delivers is told.
TEST_F(NewNumberTest, AWholeDayEntryIsKeptAndAnUntickItStillDeliversIsTold) {
    const char* kept = "This quarter hour also belongs to a one-time entry for the whole day, "
                       "which is kept.";
    // The message depends on the untick and the row count on what is still ticked. Unticking the
    // fax leaves nothing to add, so one row remains. With the pager ticked as well a second row is
    // written, and the user is told all the same.
    const struct {
        const char* name;
        std::function<void(newnumber&)> change;
        bool told;
        int rows_after;
    } cases[] = {
        {"fax unticked", [](newnumber& d) { d.faxoption->setChecked(false); }, true, 1},
        {"fax unticked, pager ticked",
         [](newnumber& d) {
             d.faxoption->setChecked(false);
             d.pageroption->setChecked(true);
         },
         true, 2},
        {"pager added", [](newnumber& d) { d.pageroption->setChecked(true); }, false, 2},
        {"unchanged", [](newnumber&) {}, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install->exec("delete from SchOnce");
        // Each round starts from this one row. Its ID is kept to prove afterwards that the row
        // itself survived, with both its whole-day mark and its fax.
        const qint64 whole = once({{"faxsend", true}, {"faxnumber", "5551234"}, {"Alltimes", true}});
        open_at(40, [&](newnumber& d) {
            EXPECT_TRUE(d.faxoption->isChecked());
            c.change(d);
            MessageBoxScript boxes;
            if (c.told) boxes.expect(kept);
            d.okbutton_Click();
            EXPECT_TRUE(boxes.done());
        });
        EXPECT_FALSE(forms::is_loaded("newnumber"));
        EXPECT_EQ(install->count("select * from SchOnce where ID = ? and Alltimes <> 0 and "
                                 "faxsend <> 0",
                                 {whole}),
                  1);
        EXPECT_EQ(once_rows(), c.rows_after);
    }
}

// An unticked device that could be edited is written as off, with its number kept for later use. A
// device locked by an interval is left out of the row: its number stays NULL and its flag takes
// the column's default.
TEST_F(NewNumberTest, AnUntickedFaxKeepsItsNumberAndLockedDevicesAreNotWritten) {
    interval(0, {{"callsend", true}, {"callnumber", "x"}}); // locked: never tested
    open_at(40, [&](newnumber& d) {
        d.faxoption->setChecked(true);
        d.phonenumber->setText("5551234");
        d.faxoption->setChecked(false);
        // The pager tick gives OK something to store. Without it the quarter hour would count as
        // empty and no row would be left to look at.
        d.pageroption->setChecked(true);
        d.okbutton_Click();
    });
    ASSERT_EQ(once_rows(), 1);
    EXPECT_EQ(install->scalar("select faxsend from SchOnce").toInt(), 0);
    EXPECT_EQ(install->scalar("select faxnumber from SchOnce").toString(), "5551234");
    EXPECT_EQ(install->scalar("select pagersend from SchOnce").toInt(), -1);
    EXPECT_FALSE(install->scalar("select callnumber from SchOnce").isValid());
    EXPECT_EQ(install->scalar("select callsend from SchOnce").toInt(), 0); // the default
}

// The fax is ticked from the stored row but disabled by the missing permission. OK still replaces
// the row, unlike the case where all four devices are disabled, and the new one has neither the
// flag nor the number.
TEST_F(NewNumberTest, ATickWithoutTheSendPermissionWritesNoDevice) {
    once({{"faxsend", true}, {"faxnumber", "5551234"}});
    User::can_send_fax = false;
    open_at(40, [&](newnumber& d) { d.okbutton_Click(); });
    ASSERT_EQ(once_rows(), 1);
    EXPECT_EQ(install->scalar("select faxsend from SchOnce").toInt(), 0);
    EXPECT_FALSE(install->scalar("select faxnumber from SchOnce").isValid());
    // The new row delivers nothing, so the quarter hour shows no text although a row exists for
    // it.
    EXPECT_TRUE(User::day_slots[40].isEmpty());
}

// The new row is refused by the database, and the old one must still be there under its old ID.
// The dialog closes even so, after telling the user and logging the error once.
TEST_F(NewNumberTest, AFailingAddKeepsTheOldEntry) {
    const qint64 id = once({{"faxsend", true}, {"faxnumber", "5551234"}});
    // The trigger is created after the entry above is stored, since it would refuse that insert as
    // well.
    install->exec("create trigger refuse before insert on SchOnce begin "
                  "select raise(abort, 'refused'); end");
    const int errors = install->count("select * from zError");
    open_at(40, [&](newnumber& d) {
        d.pageroption->setChecked(true);
        MessageBoxScript boxes;
        boxes.expect("The one-time entry could not be saved.  Nothing was changed; please try "
                     "again.");
        d.okbutton_Click();
        EXPECT_TRUE(boxes.done());
    });
    EXPECT_FALSE(forms::is_loaded("newnumber"));
    EXPECT_EQ(install->count("select * from SchOnce where ID = ?", {id}), 1);
    EXPECT_EQ(once_rows(), 1);
    // The name is logged with a space at its end, and the comparison is exact, so the space in
    // this literal is needed.
    EXPECT_EQ(install->count("select * from zError where errFunction = 'newnumber_okbutton_click '"),
              1);
    EXPECT_GT(install->count("select * from zError"), errors);
    EXPECT_EQ(User::day_slot_entries[40].size(), 1u); // the day view shows what is stored
}

// The interval's paging gives the rebuild a row to work through, and so a point at which it lets
// waiting events run.
TEST_F(NewNumberTest, ASecondOkDuringTheRebuildSavesOnce) {
    interval(0, {{"pagersend", true}});
    open_at(40, [&](newnumber& d) {
        d.faxoption->setChecked(true);
        d.phonenumber->setText("5551234");
        // Pressed again while the rebuild yields after its first row.
        QTimer::singleShot(0, &d, [&d] { d.okbutton_Click(); });
        d.okbutton_Click();
    });
    EXPECT_EQ(once_rows(), 1);
}

// The chosen number travels from the picker to the dialog through the static User::picked_number.
// It must be empty after each use, or a cancelled pick would bring in an earlier choice.
TEST_F(NewNumberTest, PickingANumberAndCancellingAPick) {
    install->exec("insert into peoplelist (peopleid, listname, faxnumber) values "
                  "('101', 'Acme', '555-0001')");
    // A leftover value is planted before the cancelled pick. If it were not cleared, it would
    // replace the "typed" text in the box.
    User::picked_number = "left over";
    open_at(40, [&](newnumber& d) {
        d.faxoption->setChecked(true);
        d.phonenumber->setText("typed");
        {
            ModalScript picker;
            picker.expect("frmfaxbook",
                          [](QWidget* f) { click(static_cast<frmfaxbook*>(f)->cancelbutton); });
            d.sscmdfaxaddress_Click();
        }
        EXPECT_EQ(d.phonenumber->text(), "typed");
        EXPECT_EQ(User::picked_number, "");
        {
            ModalScript picker;
            picker.expect("frmfaxbook",
                          [](QWidget* f) { click(static_cast<frmfaxbook*>(f)->command3d1); });
            d.sscmdfaxaddress_Click();
        }
        EXPECT_EQ(d.phonenumber->text(), "555-0001");
        EXPECT_EQ(User::picked_number, "");
        EXPECT_TRUE(d.phonenumber->hasFocus() || !d.isActiveWindow());
        d.okbutton_Click();
    });
    // The picked "555-0001" has eight characters and so passes the length rule. It is stored with
    // its hyphen, just as the address book holds it.
    EXPECT_EQ(install->scalar("select faxnumber from SchOnce").toString(), "555-0001");
}

} // namespace
