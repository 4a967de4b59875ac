// The main window's loader.
#include "filters_fixture.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/frmpassword.h"
#include "startup/titlebox.h"
#include "store/newuser.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>

using namespace testsupport;
using namespace filtertest;

namespace {

// Compared in full by some tests, so the wording and the double spaces between sentences must
// match the program's text exactly.
const QString ask_password = "Please take a moment to enter your email password.  Notavo! will "
                             "not be able to access your email without this information.";

// Reads the entries in display order, so comparing the result also catches duplicates and a
// changed order.
QStringList combo_items(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class LoaderTest : public WindowTest {
  protected:
    // The column name is pasted into the statement, because a placeholder can stand for a value
    // but not for a name; pass literal column names. The value is bound, and an invalid QVariant()
    // stores Null, which the password cases need to keep apart from an empty string. It writes the
    // row of user_id, whatever User::cur_user_id says at that moment.
    void set_user(const char* field, const QVariant& value) {
        install->exec(QString("update people set %1 = ? where id = ?").arg(field),
                      {value, user_id});
    }
    // Expects the prompt and the e-mail-only password dialog.
    static void expect_prompt(MessageBoxScript& boxes, ModalScript& modals) {
        // Queues one round: the message first, then the dialog that follows it. A test in which
        // the loader asks twice has to call this twice.
        boxes.expect(ask_password);
        // The cast is unchecked and relies on the name given here to pick out the right form.
        // email_only() is tested while the dialog is open, as it describes that one showing.
        modals.expect("frmpassword",
                      [](QWidget* w) { EXPECT_TRUE(static_cast<frmpassword*>(w)->email_only()); });
    }
};

// The stored sender has mixed case and is expected in capitals, after the fixed first entry. The
// grid starts with 20 rows and grows by one for each call subject, so the single subject gives 21.
TEST_F(LoaderTest, FillsTheWindowFromTheUsersRows) {
    User::sys_phone = "555-0100";
    install->exec("insert into peoplefilter (peopleid, sender, subjects, allemails) values "
                  "(?, 'boss@Example.com', 'BUDGET', 0)",
                  {user_id});
    install->exec("insert into peoplesubject (peopleid, subject, listnumber) values (?, 'A', '1')",
                  {user_id});
    setup& main = opened();
    EXPECT_EQ(main.Label19->text(), "555-0100");
    EXPECT_EQ(items(main.originatorlist), QStringList({store::any_originator, "BOSS@EXAMPLE.COM"}));
    EXPECT_EQ(selected(main.originatorlist), store::any_originator);
    EXPECT_EQ(combo_items(main.combopagertype), QStringList({"NONE", "Numeric", "Alphanumeric"}));
    EXPECT_EQ(combo_items(main.combomaxlength),
              QStringList({"80", "140", "160", "240", "480", "1000", "2000"}));
    EXPECT_EQ(main.Grid1->rowCount(), 21);
    EXPECT_TRUE(main.schedule_on());
    EXPECT_EQ(User::mail_system_name, "POP3");
    EXPECT_FALSE(main.tmrmain->isActive());
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    // An empty zError table shows that no step of the loading failed and was merely logged.
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(LoaderTest, ASecondRunShowsEverythingOnceAsStored) {
    for (int i = 0; i < 3; ++i)
        install->exec("insert into peoplesubject (peopleid, subject, listnumber) values (?, ?, ?)",
                      {user_id, QString("S%1").arg(i), QString("0%1").arg(i)});
    setup& main = opened();
    // These changes come after the first run, so the values expected below can only appear if the
    // second run reads the tables again instead of keeping what it showed.
    install->exec("insert into peoplefilter (peopleid, sender, allemails) values (?, 'Boss', -1)",
                  {user_id});
    set_user("polling", false);
    main.select_allemailbox();
    // As the wizard's finish page restarts it: lists emptied first.
    main.originatorlist->clear();
    main.subjectlist->clear();
    main.tmrmain->start();
    // Asserted, not just expected: if the timer never stops, the checks below would look at a
    // window that is not loaded yet.
    ASSERT_TRUE(wait_for_stop(main.tmrmain));
    EXPECT_EQ(combo_items(main.combopagertype).size(), 3);
    EXPECT_EQ(combo_items(main.combomaxlength).size(), 7);
    // 20 rows plus three subjects. A second run that added to the first one's rows would give 26.
    EXPECT_EQ(main.Grid1->rowCount(), 23);
    EXPECT_EQ(items(main.originatorlist), QStringList({store::any_originator, "BOSS"}));
    EXPECT_EQ(selected(main.originatorlist), store::any_originator);
    // URGENT, which other tests find in this list, does not come back after all email has been
    // chosen.
    EXPECT_EQ(items(main.subjectlist), QStringList());
    EXPECT_FALSE(main.schedule_on());
    // Without the caller's emptying, the loader still shows each sender once.
    main.tmrmain_Timer();
    EXPECT_EQ(items(main.originatorlist), QStringList({store::any_originator, "BOSS"}));
}

// An existing row with Null polling means off, while a missing row means on. The two must not be
// folded into one default.
TEST_F(LoaderTest, TheSwitchFollowsPollingAndShowsOnWhenTheRowCannotBeRead) {
    struct Case {
        const char* what;
        QVariant polling;
        bool row;
        bool on;
    };
    const Case cases[] = {
        {"True", true, true, true},
        {"False", false, true, false},
        {"Null", QVariant(), true, false},
        {"no row", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::unload_all();
        set_user("polling", c.polling);
        // Set after set_user(), which goes by user_id. With "999" the loader finds no row,
        // although the real user's row still exists.
        User::cur_user_id = c.row ? user_id : QString("999");
        MessageBoxScript boxes;
        ModalScript modals;
        // Nothing read: the password counts as missing, at each of the two runs.
        if (!c.row) {
            expect_prompt(boxes, modals);
            expect_prompt(boxes, modals);
        }
        setup& main = opened();
        // Starts from the opposite state, so a loader that leaves the switch alone fails in every
        // case, including the one without a row.
        main.set_schedule_on(!c.on);
        main.tmrmain_Timer();
        EXPECT_EQ(main.schedule_on(), c.on);
        EXPECT_EQ(main.Toolbar1->button(1)->toolTip(), c.on ? "Schedule is ON" : "Schedule is OFF");
        // The menu names what a click will do and the tooltip names the present state, so the two
        // texts always carry opposite words.
        EXPECT_EQ(main.menufileschedule->text(), c.on ? "&Turn Schedule OFF" : "&Turn Schedule ON");
        if (!c.row) {
            // Without a row the name is POP3, whereas a row whose emailserviceid is Null gives
            // MAPI in the next test.
            EXPECT_EQ(User::mail_system_name, "POP3");
        }
    }
}

// Service 3 looks at pop3password, the others at emailpwd, and only Null counts as never set. Each
// case makes exactly one of the two columns Null, so reading the wrong column reverses the
// outcome: {3, "", Null} is not asked, but would be if emailpwd were read.
TEST_F(LoaderTest, AsksForTheEmailPasswordOnlyWhenItWasNeverSet) {
    struct Case {
        QVariant service;
        QVariant pop3password;
        QVariant emailpwd;
        bool asked;
        const char* mail_system;
    };
    const Case cases[] = {
        {3, QVariant(), "secret", true, "POP3"},
        {3, "", QVariant(), false, "POP3"},
        {3, "secret", QVariant(), false, "POP3"},
        {1, "secret", QVariant(), true, "MAPI"},
        {1, QVariant(), "", false, "MAPI"},
        {2, QVariant(), "secret", false, "MAPI"},
        {QVariant(), "secret", QVariant(), true, "MAPI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.service.toInt() << "/" << c.asked);
        forms::unload_all();
        set_user("emailserviceid", c.service);
        set_user("pop3password", c.pop3password);
        set_user("emailpwd", c.emailpwd);
        // This field belongs to User and survives forms::unload_all(), so a name left by the
        // previous case could hide that this run set none.
        User::mail_system_name.clear();
        MessageBoxScript boxes;
        ModalScript modals;
        if (c.asked) expect_prompt(boxes, modals);
        opened();
        EXPECT_EQ(User::mail_system_name, c.mail_system);
        // The dialog was seen in its e-mail-only mode while open; the shared flag must be off
        // again afterwards, or it would affect the next use of the dialog.
        EXPECT_FALSE(User::email_pwd_only);
        if (c.asked) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, "Notavo!");
            EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Ok);
        }
    }
}

TEST_F(LoaderTest, NothingIsAskedWhileTheWizardShows) {
    set_user("pop3password", QVariant());
    forms::get("wizard")->show();
    setup& main = opened();
    // With the wizard visible the mail part is skipped, which shows in the name staying empty. The
    // lists are filled all the same, as the next line checks.
    EXPECT_TRUE(User::mail_system_name.isEmpty());
    EXPECT_EQ(items(main.subjectlist), QStringList{"URGENT"});
    // Loaded but closed again, it does not count.
    forms::unload("wizard");
    MessageBoxScript boxes;
    ModalScript modals;
    expect_prompt(boxes, modals);
    main.tmrmain_Timer();
}

TEST_F(LoaderTest, RunsOncePerStartOfItsTimer) {
    set_user("pop3password", QVariant());
    // Enough call subjects for the grid's fill to yield to many timer ticks.
    for (int i = 0; i < 40; ++i)
        install->exec("insert into peoplesubject (peopleid, subject, listnumber) values (?, ?, ?)",
                      {user_id, QString("S%1").arg(i), QString("%1").arg(i, 2, 10, QChar('0'))});
    // The window is fetched directly instead of through opened(), because the hook below has to be
    // in place before the first run starts.
    setup& main = forms::form<setup>();
    main.show();
    int prompts = 0, depth = 0, deepest = 0;
    const ui::MessageBoxHook outer = ui::message_box_hook();
    // The hook is shared by the whole program. The guard puts the former one back however the test
    // ends, before the local variables that the lambda refers to go away.
    const auto restore = qScopeGuard([&] { ui::set_message_box_hook(outer); });
    ui::set_message_box_hook([&](const ui::MessageBoxCall& call) {
        EXPECT_EQ(call.text, ask_password);
        ++prompts;
        // Counts how many prompts are open inside one another. A run started within the first run
        // would prompt at depth 2 and be caught by the check on deepest.
        deepest = std::max(deepest, ++depth);
        if (prompts == 1) {
            // A tick while it runs starts nothing; a new start gives one more run later.
            main.tmrmain_Timer();
            main.tmrmain->start();
            // Lets the restarted timer tick while the first run is still waiting for this box to
            // be answered.
            QTest::qWait(10);
        }
        --depth;
        return QMessageBox::Ok;
    });
    ModalScript modals;
    modals.expect("frmpassword").expect("frmpassword");
    main.tmrmain->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompts == 2 && !main.tmrmain->isActive(); }, 3000));
    // The wait above ends as soon as two prompts are counted; these extra milliseconds give an
    // unwanted third run the chance to show itself.
    QTest::qWait(20);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(deepest, 1);
    // 20 rows plus 40 subjects, although the loader ran twice.
    EXPECT_EQ(main.Grid1->rowCount(), 60);
}

// The login starts the loader and then offers the wizard: the loader's timer fires while that
// message box is open, and the loader runs to its end inside it.
TEST_F(LoaderTest, RunsWhileTheLoginsWizardOfferIsOpen) {
    set_user("pop3password", QVariant());
    forms::unload_all();
    QStringList shown;
    bool loaded_inside = false;
    const ui::MessageBoxHook outer = ui::message_box_hook();
    const auto restore = qScopeGuard([&] { ui::set_message_box_hook(outer); });
    ui::set_message_box_hook([&](const ui::MessageBoxCall& call) {
        shown << call.text;
        if (call.text.contains("would you like to run the Personal Setup Wizard?")) {
            setup& main = forms::form<setup>();
            // Runs an event loop inside the message box's hook, so the timer can fire here. One
            // entry in the originator list is the fixed first one, as this user has no stored
            // senders.
            loaded_inside = QTest::qWaitFor([&] { return !main.tmrmain->isActive(); }, 2000) &&
                            main.originatorlist->count() == 1;
            return QMessageBox::No;
        }
        return QMessageBox::Ok;
    });
    ModalScript modals;
    modals.expect("frmpassword");
    auto& box = forms::form<titlebox>();
    box.username->setText("Lee Jones");
    box.password->setText("4321");
    click(box.okbutton);

    EXPECT_TRUE(loaded_inside);
    // The offer comes first because the hook notes its text before waiting; the password prompt is
    // added during that wait, while the offer is still unanswered.
    EXPECT_EQ(shown, QStringList({"Since this is your first time using the Notavo! Personal "
                                  "Setup, would you like to run the Personal Setup Wizard?  This "
                                  "wizard will walk you through the various steps of setting up "
                                  "your account, so you can begin using Notavo! immediately.",
                                  ask_password}));
    setup& main = forms::form<setup>();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(User::cur_user_id, user_id);
    EXPECT_EQ(items(main.subjectlist), QStringList{"URGENT"});
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(main.windowTitle(), "otavo!");
    EXPECT_FALSE(forms::is_loaded("wizard"));
}

} // namespace
