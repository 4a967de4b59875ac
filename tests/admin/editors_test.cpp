#include "admin_fixture.h"
#include "platform/tabcontrol.h"
#include "platform/ui.h"
#include "startup/pagerticks.h"
#include "support/workstation.h"
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace admintest;
using testsupport::leave_field;
using testsupport::MessageBoxScript;
using testsupport::type_into;

namespace {

// The list sorts the names in upper case, so the order on screen is 102, 103, 101 and not the
// order given here. 102 is the one user without the supervisor right.
const std::vector<store::NewUser> users{{"Pat Smith", "101", "1234", true},
                                         {"Lee Jones", "102", "4321", false},
                                         {"Max Wu", "103", "5555", true}};

class EditorsTest : public AdminTest {
  protected:
    // Lee Jones (102), shown first.
    admin& lee() {
        // The users have to be in the data file before the window opens, because opening fills the
        // list and shows its first entry.
        install_with(users);
        admin& w = open();
        // The ASSERT macros need a function that returns nothing, so a wrong first row is only
        // reported here and the test runs on. Later failures on id 102 then follow from this one.
        EXPECT_EQ(w.shown_id(), "102");
        return w;
    }
};

} // namespace

// Covers three moments of saving: a text box when it loses the focus, a Change box at each
// keystroke, and a tick at its click. The row is read while the window is still open, so nothing
// here depends on the save at closing.
TEST_F(EditorsTest, EachSaverStoresItsBoxOrTick) {
    admin& w = lee();
    // The text goes into box, next takes the focus, and field is the column read back. Column
    // names do not follow the widget names: address2 is stored in address3, usertitle in position
    // and emailname in pop3address.
    struct Case {
        int tab;
        QWidget* box;
        QWidget* next;
        const char* field;
        // The company text carries double quotes and a semicolon and must come back from the row
        // unchanged.
        const char* value;
    } boxes[] = {
        {0, w.address1, w.company, "address1", "1 Main St"},
        {0, w.address2, w.company, "address3", "Springfield"},
        {0, w.company, w.phone, "company", "Acme \"Q\"; Ltd"},
        {0, w.usertitle, w.phone, "position", "Boss"},
        {0, w.phone, w.company, "phone", "555-0100"},
        {0, w.fax, w.company, "fax", "555-0101"},
        {1, w.emailname, w.txtsmtpserver, "pop3address", "lee@example.com"},
    };
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.field);
        // A widget on a hidden tab page cannot take the keyboard focus, and without it there would
        // be no loss of focus to trigger the save.
        w.tab_admin->setCurrentIndex(c.tab);
        type_into(c.box, QString::fromUtf8(c.value));
        // The column must still differ while the focus is in the box. This proves that leaving the
        // box stores the text, not the typing.
        EXPECT_NE(field(c.field, "102"), QString::fromUtf8(c.value));
        leave_field(c.box, c.next);
        EXPECT_EQ(field(c.field, "102"), QString::fromUtf8(c.value));
    }
    // Each keystroke of the three Change boxes.
    w.tab_admin->setCurrentIndex(1);
    // The focus stays in the box throughout. After "ab" the column holds "ab", and one Backspace
    // later it holds "a", so each key has stored the text by itself.
    for (auto [box, column] : {std::pair{w.txtpop3host, "pop3hostname"},
                               std::pair{w.txtpop3acctname, "pop3username"},
                               std::pair{w.txtsmtpserver, "SMTPhostname"}}) {
        SCOPED_TRACE(column);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, "ab");
        EXPECT_EQ(field(column, "102"), "ab");
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(field(column, "102"), "a");
    }
    // The ticks, each on its click.
    struct Tick {
        QCheckBox* tick;
        const char* field;
    } ticks[] = {{w.pageroption, "pagerenable"},  {w.SSCheck2, "pagersendenable"},
                 {w.faxoption, "faxenable"},      {w.SSCheck3, "faxsendenable"},
                 {w.SSCheck6, "callsendenable"},  {w.SSCheck7, "emailsendenable"}};
    w.tab_admin->setCurrentIndex(3);
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.field);
        // The stored value is read first, so the check works whether the tick starts set or clear.
        const QString before = field(t.field, "102");
        testsupport::click(t.tick);
        EXPECT_NE(field(t.field, "102"), before);
        // A set tick is stored as -1 and a clear one as 0.
        EXPECT_EQ(field(t.field, "102"), t.tick->isChecked() ? "-1" : "0");
    }
}

// Leaving the PIN box only checks its text. The value travels with the next box that commits: 4321
// is still stored after 9876 was typed, and both the PIN and the title arrive when usertitle is
// left.
TEST_F(EditorsTest, APinIsStoredByTheNextCommitAndOnlyWhenItIsFourDigits) {
    admin& w = lee();
    w.tab_admin->setCurrentIndex(0);
    type_into(w.password, "9876");
    leave_field(w.password, w.usertitle);
    EXPECT_EQ(field("password", "102"), "4321");
    type_into(w.usertitle, "Chief");
    leave_field(w.usertitle, w.company);
    EXPECT_EQ(field("password", "102"), "9876");
    EXPECT_EQ(field("position", "102"), "Chief");

    // The characters are checked before the length: "ab" is too short as well, yet it gets the
    // message about numbers. "1.23" has four characters and is a number, but the point is refused.
    struct {
        const char* typed;
        const char* message;
    } refused[] = {{"", "The password must consist of four digits."},
                   {"12", "The password must consist of four digits."},
                   {"ab", "The password may consist only of the numbers 0 - 9."},
                   {"1.23", "The password may consist only of the numbers 0 - 9."}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        type_into(w.password, r.typed);
        MessageBoxScript boxes;
        // The check runs inside leave_field, so the answer to its message has to be ready before
        // that call.
        boxes.expect(r.message);
        leave_field(w.password, w.company);
        // A refused PIN takes the focus back and keeps the typed text for correction.
        EXPECT_TRUE(w.password->hasFocus());
        EXPECT_EQ(w.password->text(), r.typed);
        // Another box's commit keeps the stored PIN.
        w.company->setText(QString("Co ") + r.typed);
        // The bad PIN still stands in its box during this commit. The company is stored and the
        // PIN is left out, and since the company text differs in each round, an old value cannot
        // pass for a new one.
        EXPECT_TRUE(w.commit_row("test "));
        EXPECT_EQ(field("password", "102"), "9876");
        EXPECT_EQ(field("company", "102"), QString("Co ") + r.typed);
    }
    // The last refused text, "1.23", is still in the box, so this also checks that closing does
    // not store it.
    w.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(field("password", "102"), "9876");
}

TEST_F(EditorsTest, AShortStoredPinStaysUntilTheBoxIsEdited) {
    install_with(users);
    // Written before the window opens, so that the box is filled with the short PIN. A two-digit
    // PIN would be refused if typed, but as the box is not edited, saving the company neither
    // complains nor replaces it.
    install->exec("update people set password = '12' where id = '102'");
    admin& w = open();
    w.tab_admin->setCurrentIndex(0);
    type_into(w.company, "Kept Pin Inc");
    leave_field(w.company, w.phone);
    EXPECT_EQ(field("password", "102"), "12");
    EXPECT_EQ(field("company", "102"), "Kept Pin Inc");
}

// The user record's boxes with a limit shorter than their field may hold: a longer stored
// text is shown whole, typing cannot lengthen it, and a store of another box keeps it.
TEST_F(EditorsTest, ALengthLimitHoldsForTypingNeverForTheStoredText) {
    install_with(users);
    const QString name = "Lee " + QString(83, QChar(u'J'));
    const QString pager = "P;'" + QString(84, QChar(u'9'));
    install->exec("update people set description = ?, password = '1234567', pagertype = 2, "
                  "pagernumber = ?, msglength = '160', pagerserviceid = (select min(ID) from "
                  "pagerservice) where id = '102'",
                  {name, pager});
    admin& w = open();
    ASSERT_EQ(w.shown_id(), "102");
    const struct {
        QLineEdit* box;
        int tab;
        const char* field;
        QString whole;
        int limit;
    } cases[] = {{w.username, 0, "description", name, 80},
                 {w.password, 0, "password", "1234567", 4},
                 {w.pagerphone, 2, "pagernumber", pager, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ui::typing_limit(c.box), c.limit);
        EXPECT_EQ(c.box->text(), c.whole);
        w.tab_admin->setCurrentIndex(c.tab);
        c.box->setFocus();
        c.box->end(false);
        QTest::keyClicks(c.box, "8");
        EXPECT_EQ(c.box->text(), c.whole);
    }
    w.tab_admin->setCurrentIndex(0);
    type_into(w.company, "Other Box Inc");
    leave_field(w.company, w.phone);
    EXPECT_EQ(field("company", "102"), "Other Box Inc");
    for (const auto& c : cases)
        EXPECT_EQ(field(c.field, "102"), c.whole) << c.field;
}

// Two checks with different ends: an extension with other characters than digits is refused and
// not stored, while one that another user has is warned about and stored all the same.
TEST_F(EditorsTest, ExtensionsAreDigitsAndDuplicatesAreWarnedAndStored) {
    admin& w = lee();
    install->exec("update people set ext = '77' where id = '101'");
    w.tab_admin->setCurrentIndex(0);
    type_into(w.extension, "12a");
    MessageBoxScript boxes;
    boxes.expect("The extension must consist only of numbers.");
    w.tab_admin->setCurrentIndex(0);
    leave_field(w.extension, w.fax);
    EXPECT_TRUE(w.extension->hasFocus());
    EXPECT_EQ(field("ext", "102"), "<null>");
    w.fax->setText("555");
    // This commit goes through with "12a" still in the extension box. It stores the fax, leaves
    // the extension out and does not wipe the text from the screen.
    EXPECT_TRUE(w.commit_row("test "));
    EXPECT_EQ(field("ext", "102"), "<null>");
    EXPECT_EQ(w.extension->text(), "12a");

    type_into(w.extension, "77");
    boxes.expect("That extension is already is use.");
    leave_field(w.extension, w.fax);
    EXPECT_EQ(field("ext", "102"), "77");
    // Leaving the box again with the same text warns again, although 77 is by now the stored
    // extension of 102, because 101 still has it too.
    boxes.expect("That extension is already is use.");
    leave_field(w.extension, w.fax);
    EXPECT_TRUE(boxes.done());
    // An empty extension passes and is stored.
    type_into(w.extension, "");
    leave_field(w.extension, w.fax);
    // Clearing the box stores an empty text, not the NULL the column held at the start.
    EXPECT_EQ(field("ext", "102"), "");
}

// Opens the window three times over a changing table: with a single user, with a second one who is
// no supervisor, and with a second supervisor. The tick may be taken off only in the last case.
TEST_F(EditorsTest, TheSupervisorRuleCountsByTheStoredId) {
    install_with({{"Solo Boss", "101", "1234", true}});
    {
        admin& w = open();
        MessageBoxScript boxes;
        boxes.expect("You cannot remove yourself as supervisor unless there is another supervisor");
        // The refusal sets the tick again within this call, so the next line already finds it
        // checked.
        w.supervisor->setChecked(false);
        EXPECT_TRUE(w.supervisor->isChecked());
        EXPECT_EQ(field("supervisor", "101"), "-1");
        EXPECT_EQ(boxes.shown().front().icon, QMessageBox::Warning);
        w.close();
        QCoreApplication::processEvents();
    }
    install->exec("insert into people (id, description, supervisor) values ('102', 'Aide', 0)");
    {
        admin& w = open();
        // The added user sorts ahead of this one, so 101 is no longer the first entry and is
        // picked by its text, which the list holds in upper case.
        w.userlist->setCurrentItem(w.userlist->findItems("SOLO BOSS", Qt::MatchExactly).front());
        // The ID box edited to another user's id must not make this row count as another.
        w.id->setText("102");
        MessageBoxScript boxes;
        // The wording differs from the block above, administrator instead of supervisor, so the
        // two expected texts cannot be swapped.
        boxes.expect("You cannot remove yourself as administrator unless there is another administrator");
        w.supervisor->setChecked(false);
        EXPECT_TRUE(w.supervisor->isChecked());
        EXPECT_EQ(field("supervisor", "101"), "-1");
        w.close();
        QCoreApplication::processEvents();
    }
    // With 102 a supervisor as well, 101 can give up the right: no message is scripted and the
    // column goes from -1 to 0.
    install->exec("update people set supervisor = -1 where id = '102'");
    admin& w = open();
    w.userlist->setCurrentItem(w.userlist->findItems("SOLO BOSS", Qt::MatchExactly).front());
    w.supervisor->setChecked(false);
    EXPECT_EQ(field("supervisor", "101"), "0");
}

// Pat (logged in) takes Max's right while Max, at another workstation, takes Pat's: in every
// order one of them keeps it, and the commit that would leave nobody is refused and told.
TEST_F(EditorsTest, TheLastSupervisorIsKeptByTheCommitItself) {
    const QString take_pats_right = "update people set supervisor = 0 where id = '101'";
    enum When { Before, HoldingTheLock };
    for (When when : {Before, HoldingTheLock}) {
        SCOPED_TRACE(when);
        install_with(users);
        testsupport::OtherWorkstation other(install->data_path());
        admin& w = open();
        w.userlist->setCurrentItem(w.userlist->findItems("MAX WU", Qt::MatchExactly).front());
        ASSERT_EQ(w.shown_id(), "103");
        w.tab_admin->setCurrentIndex(0);
        type_into(w.company, "Kept Too");
        if (when == Before)
            other.exec(take_pats_right);
        else
            other.hold_then_commit(take_pats_right, 400);
        MessageBoxScript boxes;
        boxes.expect("You cannot remove yourself as administrator unless there is another "
                     "administrator");
        w.supervisor->setChecked(false);
        other.wait();
        EXPECT_TRUE(boxes.done());
        EXPECT_TRUE(w.supervisor->isChecked());
        EXPECT_EQ(field("supervisor", "103"), "-1");
        EXPECT_EQ(field("supervisor", "101"), "0");
        // The right set again stores the row with what else was typed.
        EXPECT_EQ(field("company", "103"), "Kept Too");
        forms::unload_all();
        QCoreApplication::processEvents();
    }
}

TEST_F(EditorsTest, NothingIsStoredWhileANewUserIsPendingOrTheWindowFills) {
    admin& w = lee();
    install->exec("create table seen (n integer)");
    // The trigger adds one row to seen for each updated row of people, even if the update stores
    // the value already there. An empty table therefore means that no update ran.
    install->exec("create trigger watch after update on people begin insert into seen values (1); end");
    // Showing users sets boxes, lists and ticks from code.
    install->exec("update people set pagerenable = -1, pagertype = 2, msglength = '80', "
                  "pagerserviceid = 1, emailserviceid = 1 where id = '101'");
    // The update that prepares the data fired the trigger too, so its rows are removed before the
    // part that counts.
    install->exec("delete from seen");
    // Going to another user and back refills the boxes from code, which can raise the same signals
    // as an edit by hand. None of them may write.
    w.userlist->setCurrentRow(1);
    w.userlist->setCurrentRow(0);
    EXPECT_EQ(install->count("select * from seen"), 0);
    // From here the boxes belong to a user who has no row yet. The options still work on screen,
    // as the enabled phone box shows, but no stored row may change.
    w.add_user();
    w.tab_admin->setCurrentIndex(3);
    testsupport::click(w.SSCheck7);
    w.tab_admin->setCurrentIndex(2);
    testsupport::click(w.optn_numericpager);
    EXPECT_TRUE(w.txt_pagerphonenumber->isEnabled());
    w.tab_admin->setCurrentIndex(0);
    // For a stored user this text brings up a message. Here none is scripted, and the focus goes
    // on through two more boxes.
    type_into(w.extension, "12a");
    leave_field(w.extension, w.company);
    leave_field(w.company, w.phone);
    w.supervisor->setChecked(false);
    EXPECT_EQ(install->count("select * from seen"), 0);
    EXPECT_EQ(install->count("select * from people"), 3);
}

TEST_F(EditorsTest, AFailedCommitIsToldAndTheBoxesShowTheStoredRow) {
    admin& w = lee();
    // The abort makes each update of people fail and undoes it. Writes to other tables still work,
    // so the error can be logged in zError.
    install->exec("create trigger refuse before update on people begin select raise(abort, 'no'); end");
    w.tab_admin->setCurrentIndex(0);
    type_into(w.company, "Never Stored");
    MessageBoxScript boxes;
    boxes.expect("could not be saved");
    leave_field(w.company, w.phone);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(w.company->text(), "");
    // The logged name ends in a blank and is compared exactly, so the blank in the literal is
    // needed.
    EXPECT_EQ(install->count("select * from zError where errFunction = 'Admin_company_lostfocus '"), 1);
    // A keystroke that could not be stored is undone where it was typed.
    install->exec("drop trigger refuse");
    w.tab_admin->setCurrentIndex(1);
    w.txtpop3host->setFocus();
    QCoreApplication::processEvents();
    // The trigger comes back only when the focus is already in the box, so the write it refuses is
    // the one made by the keystroke.
    install->exec("create trigger refuse before update on people begin select raise(abort, 'no'); end");
    boxes.expect("could not be saved");
    QTest::keyClicks(w.txtpop3host, "x");
    EXPECT_EQ(w.txtpop3host->text(), "");
    EXPECT_TRUE(boxes.done());
}

TEST_F(EditorsTest, AUserDeletedAtAnotherWorkstationIsToldOnceAndLeavesTheList) {
    admin& w = lee();
    testsupport::OtherWorkstation other(install->data_path());
    other.exec("delete from SchInterval where peopleid = '102'; delete from people where id = '102'");
    w.tab_admin->setCurrentIndex(0);
    type_into(w.company, "Too Late");
    MessageBoxScript boxes;
    boxes.expect("This user was deleted at another workstation.");
    leave_field(w.company, w.phone);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(entries(w), (QStringList{"MAX WU", "PAT SMITH"}));
    EXPECT_EQ(w.shown_id(), "103");
    EXPECT_EQ(w.username->text(), "Max Wu");
    EXPECT_EQ(install->count("select * from people where id = '102'"), 0);
    // Editing the user shown now stores as usual.
    type_into(w.company, "Max Co");
    leave_field(w.company, w.phone);
    EXPECT_EQ(field("company", "103"), "Max Co");
}

TEST_F(EditorsTest, AFieldChangedElsewhereSurvivesACommitOfAnotherBox) {
    admin& w = lee();
    // Written after the window has read the row, so its fax box is out of date from now on. If a
    // commit stored all boxes instead of the edited one, the old fax text would overwrite this
    // one.
    install->exec("update people set fax = 'from the server', pop3password = 'secret' where id = '102'");
    w.tab_admin->setCurrentIndex(0);
    type_into(w.company, "Mine");
    leave_field(w.company, w.phone);
    EXPECT_EQ(field("company", "102"), "Mine");
    EXPECT_EQ(field("fax", "102"), "from the server");
    EXPECT_EQ(field("pop3password", "102"), "secret");
}

// Choosing a mail system enables the boxes that belong to it, and leaving the list stores the
// entry's position plus one: entry 0 is stored as 1, entry 4 as 5.
TEST_F(EditorsTest, TheMailSystemTypeRuleAndItsStore) {
    admin& w = lee();
    w.tab_admin->setCurrentIndex(1);
    struct {
        int entry;
        bool mailbox, profile, ivr, internet;
    } cases[] = {{0, true, false, false, false},
                 {1, true, true, true, false},
                 {2, false, false, false, true},
                 {3, false, false, false, false}, // EUDORA Mail, type 1
                 {4, true, true, true, false}};
    // The cases share one window, so each must also undo the one before. Going from entry 1 to
    // entry 2 disables the mailbox, profile and ivr boxes and enables the internet frame.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        w.emailcombo->setCurrentIndex(c.entry);
        EXPECT_EQ(w.txtmailboxname->isEnabled(), c.mailbox);
        EXPECT_EQ(w.lblmailboxname->isEnabled(), c.mailbox);
        EXPECT_EQ(w.txtprofilename->isEnabled(), c.profile);
        EXPECT_EQ(w.txtivr->isEnabled(), c.ivr);
        EXPECT_EQ(w.frame_internet->isEnabled(), c.internet);
        // The focus goes to the user list because a box such as txtprofilename may be disabled in
        // this case, and a disabled widget takes no focus.
        leave_field(w.emailcombo, w.userlist);
        EXPECT_EQ(field("emailserviceid", "102"), QString::number(c.entry + 1));
    }
    // Typing into the list runs no rule and stores the entry last chosen.
    w.emailcombo->setCurrentIndex(2);
    // Setting the edit text leaves the current index at 2, so the id stored below is 2 + 1 = 3
    // whatever the text says.
    w.emailcombo->setEditText("Workgroup Mail");
    EXPECT_TRUE(w.frame_internet->isEnabled());
    leave_field(w.emailcombo, w.userlist);
    EXPECT_EQ(field("emailserviceid", "102"), "3");
}

TEST_F(EditorsTest, NoCurrentMailSystemStoresNone) {
    install_with(users);
    // No entry has the id 42, so the list has no current one. Leaving it must keep 42 in the row
    // and log the event once; no message box is scripted.
    install->exec("update people set emailserviceid = 42 where id = '102'");
    admin& w = open();
    w.tab_admin->setCurrentIndex(1);
    EXPECT_EQ(w.emailcombo->currentText(), "");
    leave_field(w.emailcombo, w.userlist);
    EXPECT_EQ(field("emailserviceid", "102"), "42");
    EXPECT_EQ(install->count("select * from zError where errFunction = 'Admin_emailcombo_lostfocus '"), 1);
}

TEST_F(EditorsTest, ProfileNamesAreRequiredAndAddressesWarnedWhenShared) {
    admin& w = lee();
    install->exec("update people set pop3address = 'shared@example.com' where id = '101'");
    w.tab_admin->setCurrentIndex(1);
    w.emailcombo->setCurrentIndex(1);
    // Stores the id that belongs to entry 1, so that the row agrees with the list without the
    // focus having to leave it.
    w.commit_row("test ", {{"emailserviceid", 2}});
    type_into(w.txtprofilename, "");
    MessageBoxScript boxes;
    boxes.expect("You must enter the profile name for this user.");
    leave_field(w.txtprofilename, w.txtivr);
    EXPECT_TRUE(w.txtprofilename->hasFocus());
    // With a name in the box, the profile check has nothing left to refuse when the focus moves
    // on.
    w.txtprofilename->setText("prof");
    w.emailcombo->setCurrentIndex(2);
    w.commit_row("test ", {{"emailserviceid", 3}});
    type_into(w.emailname, "shared@example.com");
    // Unlike the missing profile name, a shared address is only warned about: the row takes it and
    // the focus need not return.
    boxes.expect("That email name is already in use.");
    leave_field(w.emailname, w.txtpop3host);
    EXPECT_EQ(field("pop3address", "102"), "shared@example.com");
    EXPECT_TRUE(boxes.done());
}

TEST_F(EditorsTest, APageLengthShowsOnlyForTheAlphanumericPagerUserItBelongsTo) {
    install_with(users);
    install->exec("update people set pagerenable = -1, pagertype = 2, msglength = '160', "
                  "pagerserviceid = 1 where id = '102'");
    install->exec("update people set pagerenable = -1, pagertype = 1 where id = '101'");
    admin& w = open();
    ASSERT_EQ(w.shown_id(), "102");
    EXPECT_EQ(w.lengthcombo->currentText(), "160");
    // A numeric pager user, then one without a pager.
    for (const char* name : {"PAT SMITH", "MAX WU"}) {
        SCOPED_TRACE(name);
        w.userlist->setCurrentItem(w.userlist->findItems("LEE JONES", Qt::MatchExactly).front());
        EXPECT_EQ(w.lengthcombo->currentText(), "160");
        w.userlist->setCurrentItem(w.userlist->findItems(name, Qt::MatchExactly).front());
        EXPECT_EQ(w.lengthcombo->currentText(), "");
    }
    // Ticking Alphanumeric and tabbing through stores no length of Lee's for Max.
    w.tab_admin->setCurrentIndex(2);
    testsupport::click(w.optn_alphapager);
    w.lengthcombo->setFocus();
    leave_field(w.lengthcombo, w.pagerphone);
    EXPECT_EQ(field("pagertype", "103"), "2");
    EXPECT_NE(field("msglength", "103"), "160");
}

TEST_F(EditorsTest, PagerTicksServicesAndLengths) {
    admin& w = lee();
    install->exec("insert into pagerservice (description) values ('Beta Pages')");
    // Unloads the window so that the next one opens with the added service in its list. The
    // reference w belongs to the old window, and the steps below go through v.
    forms::unload_all();
    QCoreApplication::processEvents();
    admin& v = open();
    (void)w;
    v.tab_admin->setCurrentIndex(2);
    testsupport::click(v.optn_numericpager);
    // The column holds 1 for a numeric pager, 2 for an alphanumeric one and 0 when neither is
    // ticked. The steps below pass through all three.
    EXPECT_EQ(field("pagertype", "102"), "1");
    EXPECT_TRUE(v.txt_pagerphonenumber->hasFocus());
    EXPECT_FALSE(v.pagerphone->isEnabled());
    type_into(v.txt_pagerphonenumber, "555-0199");
    leave_field(v.txt_pagerphonenumber, v.alertstring);
    EXPECT_EQ(field("pagernumber", "102"), "555-0199");
    // Both number boxes stand for the one column pagernumber, so a number stored from one has to
    // appear in the other.
    EXPECT_EQ(v.pagerphone->text(), "555-0199");

    testsupport::click(v.optn_alphapager);
    EXPECT_FALSE(v.optn_numericpager->isChecked());
    EXPECT_EQ(field("pagertype", "102"), "2");
    EXPECT_FALSE(v.txt_pagerphonenumber->isEnabled());
    // The stale text of the other box never overwrites the number typed.
    type_into(v.pagerphone, "PIN-77");
    leave_field(v.pagerphone, v.lengthcombo);
    EXPECT_EQ(field("pagernumber", "102"), "PIN-77");
    EXPECT_EQ(v.txt_pagerphonenumber->text(), "PIN-77");

    type_into(v.lengthcombo, "100");
    leave_field(v.lengthcombo, v.pagercombo);
    EXPECT_EQ(field("msglength", "102"), "100");

    // Entry 1 is the service added above, stored by its ID 2. The length, by contrast, is stored
    // as the text itself.
    v.pagercombo->setCurrentIndex(1);
    leave_field(v.pagercombo, v.pagerphone);
    EXPECT_EQ(field("pagerserviceid", "102"), "2");
    // A typed name is looked up without regard to case, so this text finds service 1.
    type_into(v.pagercombo, "demo paging service");
    leave_field(v.pagercombo, v.pagerphone);
    EXPECT_EQ(field("pagerserviceid", "102"), "1");
    // A name that matches no service leaves the stored id as it was.
    type_into(v.pagercombo, "Nobody's Pager");
    leave_field(v.pagercombo, v.pagerphone);
    EXPECT_EQ(field("pagerserviceid", "102"), "1");

    testsupport::click(v.optn_numericpager);
    EXPECT_EQ(field("pagertype", "102"), "1");
    // A second click takes the tick off again, which radio buttons would not allow, and the type
    // falls back to 0.
    testsupport::click(v.optn_numericpager);
    EXPECT_EQ(field("pagertype", "102"), "0");
    EXPECT_FALSE(v.txt_pagerphonenumber->isEnabled());
}
