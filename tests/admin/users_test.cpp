/*
 * Exercises adding, cancelling, deleting and editing users through the window's own handlers, then
 * looks in the tables and the prompts folder for the result. A new user goes through add_user,
 * fill_new_user and then okbutton_Click or cancelbutton_Click, and stays pending, with nothing
 * stored, until OK accepts it. An existing user is stored when a box is left or by commit_row.
 * Whichever way a row is changed, the user is known by the stored id that shown_id returns, not by
 * what the ID box happens to contain. The expected message boxes are queued before the step that
 * raises them.
 */
#include "admin_fixture.h"
#include "platform/tabcontrol.h"
#include "platform/toolbar.h"
#include "startup/greeting.h"
#include "startup/titlebox.h"
#include "support/workstation.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>

using namespace admintest;
using testsupport::MessageBoxScript;

namespace {

// The list is sorted, so its order is not this one: Lee Jones (102) is row 0 and shown on opening,
// Pat Smith (101), the supervisor, is row 1.
const std::vector<store::NewUser> two{{"Pat Smith", "101", "1234", true},
                                       {"Lee Jones", "102", "4321", false}};

} // namespace

// OK stops at the first rule broken and reports only that one. The first case breaks two, an empty
// name and an id in use, and expects the message about the name.
TEST_F(AdminTest, TheNewUsersChecksInOrder) {
    install_with(two);
    // This is the profile the "exchange profile in use" case runs into; it types "SHARED", so the
    // comparison must ignore case.
    install->exec("update people set emailprofile = 'Shared' where id = '102'");
    struct Case {
        const char* what;
        // Applied after fill_new_user, so a case starts from a user that would pass and spoils
        // just what it is about.
        std::function<void(admin&)> change;
        const char* message;
        // The tab page OK must bring forward so that the faulty box can be seen.
        int tab;
        // Object name of the control that must receive the focus; null where the focus is not
        // checked.
        const char* focus;
    } cases[] = {
        {"empty name beats an id in use",
         [](admin& w) { w.username->clear(); w.id->setText("101"); },
         "You must have a name for each user.", 0, "username"},
        {"no id", [](admin& w) { w.id->clear(); }, "You must have an ID for each user.", 0, "id"},
        {"no PIN", [](admin& w) { w.password->clear(); }, "You must have an 4-digit password", 0,
         "password"},
        {"PIN 12.3", [](admin& w) { w.password->setText("12.3"); },
         "The password may consist only of the numbers 0 - 9.", 0, "password"},
        {"PIN of Arabic-Indic digits", [](admin& w) { w.password->setText("\u0661\u0662\u0663\u0664"); },
         "The password may consist only of the numbers 0 - 9.", 0, "password"},
        {"PIN 12", [](admin& w) { w.password->setText("12"); },
         "The password must consist of four digits.", 0, "password"},
        {"extension 12a", [](admin& w) { w.extension->setText("12a"); },
         "The extension must consist only of numbers.", 0, "extension"},
        {"typed mail system", [](admin& w) { w.emailcombo->setEditText("Carrier pigeon"); },
         "You must have an Email system for each user.", 1, "emailcombo"},
        {"workgroup mailbox", [](admin& w) { w.emailcombo->setCurrentIndex(0); },
         "You must enter your mailbox name.", 1, "txtmailboxname"},
        {"exchange profile", [](admin& w) { w.emailcombo->setCurrentIndex(1); },
         "You must enter the profile name.", 1, "txtprofilename"},
        {"exchange ivr",
         [](admin& w) { w.emailcombo->setCurrentIndex(1); w.txtprofilename->setText("p"); },
         "You must enter the IVR profile name.", 1, "txtivr"},
        {"internet address", [](admin& w) { w.emailname->clear(); },
         "You must have an Email address for each user.", 1, "emailname"},
        {"pop3 host", [](admin& w) { w.txtpop3host->clear(); }, "You must enter the POP3 host name.",
         1, "txtpop3host"},
        {"pop3 user", [](admin& w) { w.txtpop3acctname->clear(); },
         "You must enter the POP3 user name.", 1, "txtpop3acctname"},
        {"pager kind", [](admin& w) { w.pageroption->setChecked(true); },
         "You must indicate the type of pager.", 2, nullptr},
        {"pager phone", [](admin& w) { w.optn_numericpager->setChecked(true); },
         "You must enter a pager phone number.", 2, "txt_pagerphonenumber"},
        {"alert string",
         [](admin& w) { w.optn_numericpager->setChecked(true); w.txt_pagerphonenumber->setText("5"); },
         "You must enter a numeric string for alerting the user.", 2, "alertstring"},
        {"service naming none",
         [](admin& w) { w.optn_alphapager->setChecked(true); w.pagercombo->setEditText("Nobody"); },
         "You must select a pager service.", 2, "pagercombo"},
        {"length",
         [](admin& w) { w.optn_alphapager->setChecked(true); w.pagercombo->setCurrentIndex(0); },
         "You must indicate the maximum message length for the pager.", 2, "lengthcombo"},
        {"pager id",
         [](admin& w) {
             // Kind, service and length are filled in because they are checked earlier; the pager
             // id is then the first thing missing.
             w.optn_alphapager->setChecked(true);
             w.pagercombo->setCurrentIndex(0);
             w.lengthcombo->setEditText("80");
         },
         "You must indicate the pager id.", 2, "pagerphone"},
        {"exchange profile in use",
         [](admin& w) {
             // Index 1 asks for both a profile and an IVR profile. Both are given, so that the
             // check gets as far as looking for the profile among the other users.
             w.emailcombo->setCurrentIndex(1);
             w.txtprofilename->setText("SHARED");
             w.txtivr->setText("i");
         },
         "That mailbox name is already in use.", 1, "txtprofilename"},
        {"id in use", [](admin& w) { w.id->setText("102"); }, "That ID is already is use.", 0, "id"},
    };
    admin& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.add_user();
        fill_new_user(w, "New Person", "300");
        c.change(w);
        MessageBoxScript boxes;
        boxes.expect(c.message);
        // No case expects tab 3, so the page found afterwards proves that OK switched to it.
        w.tab_admin->setCurrentIndex(3);
        w.okbutton_Click();
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(w.tab_admin->currentIndex(), c.tab);
        if (c.focus) {
            QCoreApplication::processEvents();
            QWidget* f = QApplication::focusWidget();
            // The focus may sit on the named control or on a child widget inside it, so the
            // parent's name counts too.
            EXPECT_TRUE(f && (f->objectName() == c.focus || f->parentWidget()->objectName() == c.focus))
                << (f ? f->objectName().toStdString() : "none");
        }
        EXPECT_EQ(install->count("select * from people"), 2);
        // A refusal keeps the user pending, so the entries can be corrected; the cancel below
        // clears them for the next case.
        EXPECT_TRUE(w.pending_new_user());
        w.cancelbutton_Click();
    }
    // Each of these contains digits but is not made of 0 to 9 alone. The last is two Arabic-Indic
    // digits, which QChar::isDigit would accept, so the check has to compare with the plain ones.
    for (const char* bad : {"+12", "1.5", "1 2", "\u0661\u0662"}) {
        SCOPED_TRACE(bad);
        w.add_user();
        fill_new_user(w, "New Person", QString::fromUtf8(bad));
        MessageBoxScript boxes;
        boxes.expect("The ID must consist only of numbers.");
        w.okbutton_Click();
        EXPECT_TRUE(boxes.done());
        w.cancelbutton_Click();
    }
    EXPECT_EQ(install->count("select * from people"), 2);
}

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using AdminOnBothEngines = testsupport::OnBothEngines<AdminTest>;
// Each TEST_P below runs once for every value in both_engines; the TEST_F tests are not repeated.
INSTANTIATE_TEST_SUITE_P(BothEngines, AdminOnBothEngines, ::testing::ValuesIn(testsupport::both_engines),
                         testsupport::engine_name);

TEST_P(AdminOnBothEngines, ACommittedUserWithItsMailSystemSeedsAndGreeting) {
    install_with(two);
    // These defaults must be stored before a user is added: add_user puts company and PIN into the
    // boxes, and the other two turn up in the stored rows. The PIN keeps its leading zeros, so it
    // has to be treated as text.
    install->exec("update system set sysgoschmin = 25, defvoicetypeid = 4, defcompany = 'Acme', "
                  "defpassword = '0042'");
    // Entry n of the mail combo stores id n + 1, so entry 0 gives 1 and entry 4 gives 5.
    const qint64 expected_ids[] = {1, 2, 3, 4, 5};
    admin& w = open();
    for (int entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(entry);
        const QString new_id = QString::number(400 + entry);
        w.add_user();
        EXPECT_EQ(w.company->text(), "Acme");
        EXPECT_EQ(w.password->text(), "0042");
        fill_new_user(w, "Zed Entry", new_id);
        w.emailcombo->setCurrentIndex(entry);
        // The mailbox, profile and IVR boxes are filled for all entries, so whichever the chosen
        // one requires is present. The profile name includes the id, so it is never one already in
        // use.
        w.txtmailboxname->setText("box");
        w.txtprofilename->setText("prof" + new_id);
        w.txtivr->setText("ivr");
        w.okbutton_Click();
        // An assertion that ends the test: if this user were still pending, the next round would
        // start from a wrong state.
        ASSERT_FALSE(w.pending_new_user());
        EXPECT_EQ(field("emailserviceid", new_id), QString::number(expected_ids[entry]));
        // The first user in sorted order is shown, not the new one.
        EXPECT_EQ(w.username->text(), "Lee Jones");
    }
    EXPECT_EQ(field("description", "400"), "Zed Entry");
    EXPECT_EQ(field("password", "400"), "0042");
    EXPECT_EQ(field("voicetypeid", "400"), "4");
    // The name spelled on a telephone keypad, without the space: Z-E-D is 9-3-3 and E-N-T-R-Y is
    // 3-6-8-7-9, together 93336879.
    EXPECT_EQ(field("tuidescription", "400"), "93336879");
    EXPECT_EQ(field("company", "400"), "Acme");
    EXPECT_EQ(field("pagertype", "400"), "0");
    // A new user is seeded with 11 schedule rows, and their pollmin of 25 is the sysgoschmin set
    // above.
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '400' and pollmin = 25 "
                             "and pagersend = 0 and onhold = 0"),
              11);
    EXPECT_EQ(install->count("select * from peoplefilter where peopleid = '400'"), 1);
    // The greeting's name is the first three digits of the id followed by five zeros: 400 gives
    // 40000000.
    EXPECT_TRUE(QFile::exists(install->prompts() + "/40000000.wav"));
    // Steps that fail without stopping the save are logged in zError, so an empty table shows that
    // all went through. On failure the logged function and error are printed.
    EXPECT_EQ(install->count("select * from zError"), 0)
        << install->scalar("select errFunction || errError from zError").toString().toStdString();
}

TEST_F(AdminTest, GreetingsForShortIdsAndSharedNames) {
    install_with(two);
    // This is the greeting file of id 101. Known contents make it possible to tell whether another
    // user's greeting was written over it.
    QFile own(install->prompts() + "/10100000.wav");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("Pat's recording");
    own.close();
    admin& w = open();
    w.add_user();
    fill_new_user(w, "Short Id", "42");
    w.okbutton_Click();
    // An id of two digits is not filled up to three: 42 plus five zeros gives a seven-digit name.
    EXPECT_TRUE(QFile::exists(install->prompts() + "/4200000.wav"));

    w.add_user();
    fill_new_user(w, "Long Id", "1015");
    MessageBoxScript boxes;
    // 1015 shortens to 101 and so leads to Pat's file. The administrator is told, the recording
    // stays as it was, and the user is stored all the same.
    boxes.expect("belongs to another user as well");
    w.okbutton_Click();
    EXPECT_TRUE(boxes.done());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("Pat's recording"));
    EXPECT_EQ(field("description", "1015"), "Long Id");
}

TEST_F(AdminTest, AMissingTemplateIsLoggedAndTheUserStillSeeded) {
    install_with(two);
    // The template is needed only when OK creates the greeting, so it is enough to remove it
    // before that.
    QFile::remove(install->prompts() + "/greeting.wav");
    admin& w = open();
    w.add_user();
    fill_new_user(w, "No Greeting", "500");
    w.okbutton_Click();
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '500'"), 11);
    // Exactly one entry: the missing template is logged once and nothing else fails along with it.
    EXPECT_EQ(install->count("select * from zError where errFunction = 'Admin_okbutton_click'"), 1);
}

TEST_F(AdminTest, ARefusedInsertLeavesNothingAndTheUserPending) {
    install_with(two);
    // The trigger makes one of the inserts for a new user fail, so the rows written with it must
    // be rolled back too. Its syntax is SQLite's, which is why this test does not run on both
    // engines.
    install->exec("create trigger nofilter before insert on peoplefilter begin "
                  "select raise(abort, 'refused'); end");
    admin& w = open();
    w.add_user();
    fill_new_user(w, "Half Made", "600");
    MessageBoxScript boxes;
    boxes.expect("could not be saved");
    w.okbutton_Click();
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(w.pending_new_user());
    EXPECT_EQ(rows_of("600"), 0);
    // The greeting is a file and no rollback would remove it, so a refused user must not have one.
    EXPECT_FALSE(QFile::exists(install->prompts() + "/60000000.wav"));
}

TEST_F(AdminTest, AddAndCancelStoreNothing) {
    install_with(two);
    admin& w = open();
    // Pat is selected first so that ending up on Lee Jones after the cancel is a visible change.
    w.userlist->setCurrentRow(1);
    w.add_user();
    // While a user is pending, the toolbar and the list are off, so neither another row nor a
    // second new user can be started; OK and Cancel are the ways out.
    EXPECT_FALSE(w.Toolbar1->isEnabled());
    EXPECT_TRUE(w.okbutton->isVisible());
    EXPECT_FALSE(w.userlist->isEnabled());
    fill_new_user(w, "Dropped", "700");
    w.cancelbutton_Click();
    EXPECT_EQ(install->count("select * from people"), 2);
    EXPECT_EQ(w.username->text(), "Lee Jones"); // the first entry, not the one shown before
    // The flag belongs to User and not to the window, so it would outlast the form if the cancel
    // left it set.
    EXPECT_FALSE(User::admin_save_suspended);
    EXPECT_TRUE(w.Toolbar1->isEnabled());
}

TEST_F(AdminTest, TheFirstSupervisorClosesTheBootstrap) {
    install_with({}, 300);
    User::first_install = 1;
    MessageBoxScript boxes;
    // Part of the message is enough: the script matches a fragment of the text.
    boxes.expect("Click on the ADD button");
    admin& w = open();
    w.add_user();
    EXPECT_TRUE(w.frame_personal->isEnabled());
    // With no users in the file the supervisor box is ticked in advance, since the first user has
    // to hold the right.
    EXPECT_TRUE(w.supervisor->isChecked());
    fill_new_user(w, "First Boss", "100");
    w.supervisor->setChecked(false);
    // Queued on the same script as the opening prompt; done() at the end covers both.
    boxes.expect("Nobody holds supervisor rights yet.");
    w.okbutton_Click();
    EXPECT_EQ(install->count("select * from people"), 0);
    // The refused user is still pending with all its entries, so ticking the box again is enough
    // for the second OK.
    w.supervisor->setChecked(true);
    // No login box is showing: that step is logged.
    w.okbutton_Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::loaded<admin>());
    // A supervisor is stored as -1, not 1, so queries should test for a value other than 0.
    EXPECT_EQ(field("supervisor", "100"), "-1");
    EXPECT_TRUE(boxes.done());
}

TEST_F(AdminTest, DeleteRefusesTheLoggedInUserAndTheLastSupervisor) {
    install_with({{"Pat Smith", "101", "1234", true}, {"Pat Smith", "102", "1111", false},
                  {"Boss Two", "103", "2222", true}});
    // The logged-in user is Boss Two, who is also the one selected for deletion below.
    User::cur_user_id = "103";
    User::cur_user_name = "Boss Two";
    admin& w = open();
    MessageBoxScript boxes;
    // Looked up by text in capitals, as the list shows it; the boxes then hold this user's row.
    w.userlist->setCurrentItem(w.userlist->findItems("BOSS TWO", Qt::MatchExactly).front());
    boxes.expect("You can't delete yourself.");
    w.Toolbar1_ButtonClick(2);
    // Renamed, the logged-in user is still herself.
    w.username->setText("Someone Else");
    // The new name no longer matches cur_user_name, yet the delete is still refused: the
    // comparison goes by id.
    boxes.expect("You can't delete yourself.");
    w.Toolbar1_ButtonClick(2);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(install->count("select * from people"), 3);

    User::cur_user_id = "102";
    User::cur_user_name = "Pat Smith";
    // Pat Smith 101 holds the right as well, so deleting Boss Two is allowed and the question
    // appears; Cancel keeps the row.
    w.userlist->setCurrentRow(0); // BOSS TWO, one of two supervisors
    boxes.expect("Are you sure you want to delete this user?", QMessageBox::Cancel);
    w.Toolbar1_ButtonClick(2);
    EXPECT_EQ(install->count("select * from people"), 3);
    // This leaves Boss Two as the only supervisor. Only the refusal is scripted now: it comes
    // without the question being asked first.
    install->exec("update people set supervisor = 0 where id = '101'");
    boxes.expect("last one with supervisor rights");
    w.Toolbar1_ButtonClick(2);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(install->count("select * from people"), 3);
}

// Pat (logged in) deletes Boss while Boss, at another workstation, takes Pat's right: in every
// order one of them keeps it, and the delete that would leave nobody is refused and told.
TEST_F(AdminTest, TheLastSupervisorIsKeptByTheDeleteItself) {
    const QString take_pats_right = "update people set supervisor = 0 where id = '101'";
    // The moments at which the other workstation's change can arrive: already stored, stored while
    // the question is open, or still held uncommitted when OK is given.
    enum When { BeforeTheQuestion, WhileAsked, HoldingTheLockAfterOk };
    for (When when : {BeforeTheQuestion, WhileAsked, HoldingTheLockAfterOk}) {
        SCOPED_TRACE(when);
        install_with({{"Pat Smith", "101", "1234", true},
                      {"Boss Two", "103", "2222", true},
                      {"Lee Jones", "102", "4321", false}});
        testsupport::OtherWorkstation other(install->data_path());
        // Counted beforehand, so that a refused delete which had already removed some of Boss's
        // rows would be noticed.
        const int bosss_rows = rows_of("103");
        admin& w = open();
        w.userlist->setCurrentItem(w.userlist->findItems("BOSS TWO", Qt::MatchExactly).front());
        MessageBoxScript boxes;
        if (when == BeforeTheQuestion) {
            // Stored before the button is pressed, so the refusal comes at once and no question is
            // scripted.
            other.exec(take_pats_right);
        } else {
            // The callback runs while the question is open, after any check made before asking.
            // Only a check made as part of the delete can still notice that Boss has become the
            // last supervisor.
            boxes.expect("Are you sure you want to delete this user?", QMessageBox::Ok, [&] {
                if (when == WhileAsked)
                    other.exec(take_pats_right);
                else
                    other.hold_then_commit(take_pats_right, 400);
            });
        }
        boxes.expect("last one with supervisor rights");
        w.Toolbar1_ButtonClick(2);
        // The other workstation must have finished before the tables are read, or the supervisor
        // count could still include Pat.
        other.wait();
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(rows_of("103"), bosss_rows);
        EXPECT_EQ(install->count("select * from people where supervisor <> 0"), 1);
        // The refused user must still be the one on display, not a neighbour in the list.
        EXPECT_EQ(w.shown_id(), "103");
        forms::unload_all();
        QCoreApplication::processEvents();
    }
}

TEST_P(AdminOnBothEngines, DeleteEmptiesTheUsersTablesByStoredIdOnly) {
    install_with({{"Pat Smith", "101", "1234", true}, {"Lee Jones", "102", "4321", false},
                  {"Ann Other", "103", "1111", false}});
    // Both users get rows in the same tables, so 103 serves as the control: a delete that went by
    // anything but the stored id would change its count.
    for (const char* id : {"102", "103"}) {
        install->exec("insert into SchOnce (peopleid) values (?)", {id});
        install->exec("insert into peoplesubject (peopleid, subject) values (?, 'S')", {id});
        install->exec("insert into peoplelist (peopleid, listname) values (?, 'L')", {id});
    }
    const int others = rows_of("103");
    admin& w = open();
    w.userlist->setCurrentItem(w.userlist->findItems("LEE JONES", Qt::MatchExactly).front());
    // An edited ID box names another user; the shown row's stored id is what goes.
    w.id->setText("103");
    MessageBoxScript boxes;
    boxes.expect("Are you sure you want to delete this user?");
    w.Toolbar1_ButtonClick(2);
    EXPECT_EQ(rows_of("102"), 0);
    // The ID box said 103 when the button was pressed, yet that user's rows are untouched.
    EXPECT_EQ(rows_of("103"), others);
    EXPECT_EQ(entries(w), (QStringList{"ANN OTHER", "PAT SMITH"}));

    // A delete the file refuses rolls back, and is told.
    install->refuse_changes("delete", "people");
    // Ann Other (103) is now first in the list, so the second delete is aimed at the user whose
    // rows were counted.
    w.userlist->setCurrentRow(0);
    // Two boxes in a row: the question is answered first, then the failure is reported.
    boxes.expect("Are you sure you want to delete this user?");
    boxes.expect("could not be deleted");
    w.Toolbar1_ButtonClick(2);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(rows_of("103"), others);
}

TEST_P(AdminOnBothEngines, TheIdEditorAndAStoredIdChange) {
    install_with(two);
    // The system row names a user by id as well, so it has to follow when that id changes.
    install->exec("update system set alertidname = '102'");
    admin& w = open();
    // Boxes on a hidden tab page cannot take the focus, and the editors checked here act when the
    // focus leaves them.
    w.tab_admin->setCurrentIndex(0);
    ASSERT_EQ(w.shown_id(), "102");
    MessageBoxScript boxes;
    for (auto [typed, message] : {std::pair{"", "Every user must have an ID."},
                                  std::pair{"1a", "The ID must consist only of numbers."},
                                  std::pair{"101", "That ID is already in use."}}) {
        SCOPED_TRACE(typed);
        w.id->setText(typed);
        boxes.expect(message);
        // Leaving the box is what runs the check; a refused id brings the focus back to it.
        testsupport::leave_field(w.id, w.usertitle);
        EXPECT_TRUE(w.id->hasFocus());
        // Another box's commit stores the rest but never that ID.
        w.usertitle->setText(QString("Title ") + typed);
        // The row is committed with the refused text still in the ID box. It succeeds, storing the
        // title and leaving id 102 alone.
        EXPECT_TRUE(w.commit_row("test "));
        EXPECT_EQ(field("id", "102"), "102");
        EXPECT_EQ(field("position", "102"), QString("Title ") + typed);
    }
    EXPECT_TRUE(boxes.done());
    // The user's own unchanged ID: no message.
    w.id->setText("102");
    testsupport::leave_field(w.id, w.usertitle);
    // An id that is free and valid is accepted, and the user's other rows must move with it.
    w.id->setText("202");
    testsupport::leave_field(w.id, w.usertitle);
    testsupport::leave_field(w.usertitle, w.company);
    EXPECT_EQ(field("description", "202"), "Lee Jones");
    // All 11 schedule rows are found under the new id, so none was left behind under 102.
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '202'"), 11);
    EXPECT_EQ(install->scalar("select alertidname from system").toString(), "202");
    EXPECT_EQ(w.shown_id(), "202");
    // The list entry has to carry the new id too, since selecting a user goes by it and 102 no
    // longer exists.
    EXPECT_EQ(w.userlist->currentItem()->data(Qt::UserRole).toString(), "202");
}

TEST_F(AdminTest, TheNameEditorReselectsTheShownUser) {
    install_with(two);
    admin& w = open();
    ASSERT_EQ(w.shown_id(), "102"); // LEE JONES sorts first
    w.username->setText("Zoe Jones");
    testsupport::leave_field(w.username, w.usertitle);
    // The new name moves the user from row 0 to row 1. The selection has to follow the user and
    // not stay on the row, which now belongs to Pat Smith.
    EXPECT_EQ(entries(w), (QStringList{"PAT SMITH", "ZOE JONES"}));
    EXPECT_EQ(w.userlist->currentItem()->text(), "ZOE JONES");
    EXPECT_EQ(w.shown_id(), "102");
    EXPECT_EQ(field("description", "102"), "Zoe Jones");

    MessageBoxScript boxes;
    w.username->setText("pat smith");
    // A name in use is reported but stored all the same, since namesakes are allowed. An empty
    // name, tried next, is refused and keeps the focus.
    boxes.expect("That name is already in use.");
    testsupport::leave_field(w.username, w.usertitle);
    EXPECT_EQ(field("description", "102"), "pat smith");
    w.username->clear();
    boxes.expect("Every user must have a name.");
    testsupport::leave_field(w.username, w.usertitle);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(w.username->hasFocus());
    // Another box's commit keeps the stored name.
    EXPECT_TRUE(w.commit_row("test "));
    EXPECT_EQ(field("description", "102"), "pat smith");
}
