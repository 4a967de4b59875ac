/*
 * Drives the main window's toolbar, menus and shortcuts as a user would, and checks what they
 * leave in the window, in the data file and among the open forms. The schedule is observed in two
 * places, schedule_on() for the display and held() for the stored onhold flags, and several tests
 * turn on the two differing. Rows are prepared through install, then main() opens the window on
 * them. A dialog has to be announced to a ModalScript or MessageBoxScript before the command that
 * opens it, because a modal window keeps that command from returning.
 */
#include "personal/setup.h"
#include "platform/forms.h"
#include "platform/help.h"
#include "platform/toolbar.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/frmpassword.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace testsupport;

namespace {

// The second user is there so that tests can prove a switch made by "101" leaves the rows of "102"
// alone.
const std::vector<store::NewUser> users{{"Pat Smith", "101", "1234", true},
                                         {"Lee Jones", "102", "4321", false}};

// Logs in as "101" and adds rows for both users, so that a switch that forgot to filter by user
// would show up in the counts.
class CommandsTest : public UserSessionTest {
  protected:
    CommandsTest() : UserSessionTest(users, "101", "Pat Smith") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        help::set_help_root(NOTAVO_SOURCE_DIR "/help");
        // Two one-time entries of the user and one of somebody else.
        for (const char* id : {"101", "101", "102"})
            install->exec("insert into SchOnce (peopleid, onhold) values (?, 0)", {id});
    }
    void TearDown() override {
        // The help window is reached through a namespace function and not through the fixture, so
        // it is closed here to keep it from staying open into the next test.
        help::close_window();
        UserSessionTest::TearDown();
    }
    // Tests that need special rows call this after writing them, so that the window opens on the
    // prepared data.
    setup& main() {
        auto& w = forms::form<setup>();
        w.show();
        return w;
    }
    // Counts the rows of "101" on hold. The default "1 = 1" keeps the statement valid when no
    // further condition is given. Comparing with <> 0 accepts -1 as on hold, while a Null flag is
    // not counted. Both arguments become part of the SQL text, so pass literals only.
    int held(const char* table, const QString& where = "1 = 1") {
        return install->count(QString("select * from %1 where peopleid = '101' and onhold <> 0 "
                                      "and %2")
                                  .arg(table, where));
    }
};

} // namespace

// The toolbar switch writes the rows as well as the display. Off puts ten interval rows and both
// one-time entries of "101" on hold, but leaves the row with schID -1 and all rows of "102" as
// they were. The second click takes the same rows off hold again.
TEST_F(CommandsTest, ToolbarSwitchWritesTheFlags) {
    auto& w = main();
    ASSERT_TRUE(w.schedule_on());
    w.Toolbar1_ButtonClick(1);
    EXPECT_FALSE(w.schedule_on());
    EXPECT_EQ(w.Toolbar1->button(1)->toolTip(), "Schedule is OFF");
    EXPECT_EQ(w.menufileschedule->text(), "&Turn Schedule ON");
    EXPECT_EQ(held("SchInterval"), 10);
    EXPECT_EQ(held("SchInterval", "schID = -1"), 0);
    EXPECT_EQ(held("SchOnce"), 2);
    EXPECT_EQ(install->count("select * from SchOnce where peopleid = '102' and onhold <> 0"), 0);
    EXPECT_EQ(install->count("select * from SchInterval where peopleid = '102' and onhold <> 0"),
              0);

    w.Toolbar1_ButtonClick(1);
    EXPECT_TRUE(w.schedule_on());
    EXPECT_EQ(w.Toolbar1->button(1)->toolTip(), "Schedule is ON");
    EXPECT_EQ(w.menufileschedule->text(), "&Turn Schedule OFF");
    EXPECT_EQ(held("SchInterval"), 0);
    EXPECT_EQ(held("SchOnce"), 0);
    EXPECT_EQ(install->count("select * from zError"), 0);
}

// Having no one-time entries is normal and logs nothing, while the missing row with schID -1 adds
// one log entry. The ten interval rows still go on hold, so the failed step does not end the run.
TEST_F(CommandsTest, SwitchWithoutOneTimeEntriesOrDownloadRow) {
    install->exec("delete from SchOnce");
    install->exec("delete from SchInterval where peopleid = '101' and schID = -1");
    auto& w = main();
    w.Toolbar1_ButtonClick(1);
    EXPECT_EQ(held("SchInterval"), 10);
    // The missing download schedule is logged; the other steps ran.
    EXPECT_EQ(install->count("select * from zError where errFunction = ?",
                             {"setup_toolbar1_buttonclick "}),
              1);
}

TEST_F(CommandsTest, MenuSwitchChangesOnlyTheDisplay) {
    auto& w = main();
    // Shortcuts only reach an active window, so the test stops here if the window cannot be
    // activated.
    ASSERT_TRUE(show_and_activate(&w));
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(w.schedule_on());
    EXPECT_EQ(w.Toolbar1->button(1)->toolTip(), "Schedule is OFF");
    QTest::keyClick(&w, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(w.schedule_on());
    EXPECT_EQ(held("SchInterval") + held("SchOnce"), 0);

    // Off by the menu, then the toolbar reads the display and switches on.
    install->exec("update SchInterval set onhold = -1");
    // The rows were put on hold by hand just before. The menu command flips the display to OFF and
    // leaves them, so the zero count at the end can only come from the toolbar click.
    w.menufileschedule->trigger();
    w.Toolbar1_ButtonClick(1);
    EXPECT_TRUE(w.schedule_on());
    EXPECT_EQ(held("SchInterval"), 0);
}

// Closing with the display OFF asks about polling, and Yes stores 0 in people.polling. The
// schedule rows stay off hold, because neither the menu command nor closing touches them.
TEST_F(CommandsTest, MenuSwitchThenClosingStoresPolling) {
    auto& w = main();
    w.menufileschedule->trigger();
    MessageBoxScript boxes;
    boxes.expect("Email polling has been turned OFF.", QMessageBox::Yes);
    w.close();
    EXPECT_TRUE(program::ending());
    EXPECT_EQ(install->scalar("select polling from people where id = '101'").toInt(), 0);
    EXPECT_EQ(held("SchInterval") + held("SchOnce"), 0);
}

TEST_F(CommandsTest, SeparatorsDoNothing) {
    auto& w = main();
    // The even positions are the separators.
    for (int position : {2, 4, 6, 8, 10, 12, 14})
        w.Toolbar1_ButtonClick(position);
    EXPECT_TRUE(w.schedule_on()); // the strict hooks fail on any window or message
}

TEST_F(CommandsTest, EachCommandOpensItsWindow) {
    auto& w = main();
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* form;
    };
    // Most windows are listed twice, by toolbar button and by menu entry, to show that both routes
    // lead to the same form. Buttons 1, 7 and 13 are left out: the first opens no form, and the
    // wizard and help do not open as modal forms.
    const std::vector<Case> cases{
        {"toolbar 3", [&] { w.Toolbar1_ButtonClick(3); }, "unimsg"},
        {"Action, Send a Vavoridiza", [&] { w.commsendunimsg->trigger(); }, "unimsg"},
        {"toolbar 5", [&] { w.Toolbar1_ButtonClick(5); }, "frmpassword"},
        {"View, Passwords", [&] { w.viewpasswords->trigger(); }, "frmpassword"},
        {"toolbar 9", [&] { w.Toolbar1_ButtonClick(9); }, "frmvoicemail"},
        {"View, Voice Mail Setup", [&] { w.viewvoicemail->trigger(); }, "frmvoicemail"},
        {"toolbar 11", [&] { w.Toolbar1_ButtonClick(11); }, "admin"},
        {"View, Administrator Utility", [&] { w.viewadmin->trigger(); }, "admin"},
        {"toolbar 15", [&] { w.Toolbar1_ButtonClick(15); }, "frmemailsch"},
        {"View, Email download schedule", [&] { w.viewemail->trigger(); }, "frmemailsch"},
        {"Help, Technical Support", [&] { w.menuhelptech->trigger(); }, "techsupportbox"},
        {"Help, About", [&] { w.menuhelpabout->trigger(); }, "helpdialog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript modals;
        // The script matches the form by its registered name. The password form gets one more
        // check, that these commands open it in full and not for the e-mail password only.
        modals.expect(c.form, [&](QWidget* form) {
            if (QString(c.form) == "frmpassword") {
                EXPECT_FALSE(static_cast<frmpassword*>(form)->email_only());
            }
        });
        c.run();
        EXPECT_TRUE(modals.done());
    }
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(CommandsTest, PlaceholderWindowsStandWhereTheirWindowWill) {
    auto& w = main();
    ModalScript modals;
    QPoint at;
    // The position is read while the form is open, because the click returns only after the form
    // has closed.
    modals.expect("unimsg", [&](QWidget* form) { at = form->pos(); });
    w.Toolbar1_ButtonClick(3);
    EXPECT_EQ(at - w.pos(), QPoint(ui::twips_to_px(300), ui::twips_to_px(400)));
}

// No ModalScript is needed here: the click returns with the wizard still open.
TEST_F(CommandsTest, WizardOpensModeless) {
    auto& w = main();
    w.Toolbar1_ButtonClick(7);
    ASSERT_TRUE(forms::is_loaded("wizard"));
    EXPECT_TRUE(forms::get("wizard")->isVisible());
    w.viewwizard->trigger(); // shows the same page again
    EXPECT_TRUE(forms::get("wizard")->isVisible());
}

// The welcome page lies open beneath the password page: both openers bring it to the front.
TEST_F(CommandsTest, TheWizardOpenersBringTheWelcomePageForward) {
    auto& w = main();
    const struct {
        const char* how;
        std::function<void()> open;
    } openers[] = {{"toolbar", [&] { w.Toolbar1_ButtonClick(7); }},
                   {"menu", [&] { w.viewwizard->trigger(); }}};
    for (const auto& o : openers) {
        o.open();
        QWidget* welcome = forms::get("wizard");
        QWidget* password = forms::get("wizard2");
        password->show();
        password->activateWindow();
        // The password page must really be in front first, otherwise the wait below could succeed
        // without the opener having done anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(password)) << o.how;
        o.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == welcome; }, 1000))
            << o.how;
        EXPECT_TRUE(password->isVisible()) << o.how;
        // Both pages are unloaded so that the menu pass starts without a wizard, as the toolbar
        // pass did.
        forms::unload("wizard2");
        forms::unload("wizard");
    }
}

TEST_F(CommandsTest, HelpOpensAtContentsSearchAndContext) {
    auto& w = main();
    w.menuhelpcontents->trigger();
    ASSERT_NE(help::window(), nullptr);
    auto* view = help::window()->findChild<QTextBrowser*>("topicview");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->source().toString().endsWith("index.html"));
    w.menuhelpsearch->trigger();
    EXPECT_TRUE(help::window()->isVisible());
    w.Toolbar1_ButtonClick(13);
    EXPECT_TRUE(help::window()->isVisible());
    // The view found earlier is read again, so the context call has to reuse the open help window
    // and only change its page.
    EXPECT_TRUE(help::show_context(&w, "user.hlp", 15000));
    EXPECT_TRUE(view->source().toString().contains("number-picker"));
}

TEST_F(CommandsTest, ShortcutsLeaveTextBoxesTheirCutAndSelectAll) {
    auto& w = main();
    ASSERT_TRUE(show_and_activate(&w));
    auto* box = w.findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    // A hidden widget cannot take the focus, and findChild may return a box that is not showing.
    box->setVisible(true);
    box->setFocus();
    box->setText("keep me");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // select all, not About
    EXPECT_EQ(box->selectedText(), "keep me");
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier); // cut, not Exit
    EXPECT_EQ(box->text(), "");
    EXPECT_TRUE(forms::loaded<setup>());
}

TEST_F(CommandsTest, ShortcutsWorkFromTheWindow) {
    auto& w = main();
    ASSERT_TRUE(show_and_activate(&w));
    // With the focus on the window itself, no text box takes Ctrl+A and Ctrl+X, so they act as
    // About and Exit.
    w.setFocus();
    {
        ModalScript modals;
        modals.expect("helpdialog");
        QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    }
    MessageBoxScript boxes; // switch ON: no question
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(program::ending());
}

// One refused row does not stop the switch. Of the ten interval rows the trigger blocks one, so
// nine are on hold, the one-time entries follow, and the display goes to OFF. The user gets one
// message and the log one entry.
TEST_F(CommandsTest, ARowTheDataFileRefusesIsToldAndTheRowsStoredKeepTheirFlag) {
    const qint64 refused = install
                               ->scalar("select max(id) from SchInterval where peopleid = "
                                        "'101' and schID <> -1")
                               .toLongLong();
    install->exec(QString("create trigger refuse_one before update on SchInterval when old.id = "
                          "%1 begin select raise(abort, 'refused'); end")
                      .arg(refused));
    auto& w = main();
    MessageBoxScript boxes;
    boxes.expect("Some of your schedules could not be switched OFF.");
    w.Toolbar1_ButtonClick(1);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(held("SchInterval"), 9);
    EXPECT_EQ(held("SchOnce"), 2);
    EXPECT_FALSE(w.schedule_on());
    EXPECT_EQ(install->count("select * from zError where errFunction = ?",
                             {"setup_toolbar1_buttonclick "}),
              1);
}

TEST_F(CommandsTest, AFileThatStaysLockedEndsTheSwitchAtItsFirstRowAndIsTold) {
    auto& w = main();
    // The shorter wait keeps the test quick; 5000 is set again at the end.
    basCommon::app_db->set_busy_timeout(200);
    sqlite3* other = nullptr;
    sqlite3_open(QFile::encodeName(install->data_path()).constData(), &other);
    // BEGIN IMMEDIATE takes the write lock at once, so the window's first update fails when its
    // wait runs out.
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    MessageBoxScript boxes;
    boxes.expect("Some of your schedules could not be switched OFF.");
    w.Toolbar1_ButtonClick(1);
    EXPECT_TRUE(boxes.done());
    // Nothing was switched, so the display shows the schedule as it is stored.
    EXPECT_TRUE(w.schedule_on());
    // The lock has to go before the log is checked, since the pending entry can only be written
    // afterwards.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    basCommon::app_db->set_busy_timeout(5000);
    EXPECT_EQ(held("SchInterval"), 0);
    // One failure only: the run did not wait again for each row left. Its row is written with
    // the next one that goes through.
    log_error("next ", 0, "");
    EXPECT_EQ(install->count("select * from zError where errFunction = ?",
                             {"setup_toolbar1_buttonclick "}),
              1);
}
