/*
 * Exercises the form in which a first-time user enters their own data, from the id it picks on
 * opening to the rows it stores on closing. Opening writes the chosen id to the system row.
 * Closing, by OK or by the close box, runs a series of checks, and when they pass it stores the
 * user with some seed rows and shows name, id and PIN. The form works on static fields of User and
 * basCommon, so install_with() has to run before open(). Messages and the modal form are scripted
 * before the action that shows them.
 */
#include "admin/frmperson.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/initialpin.h"
#include "startup/installsettings.h"
#include "startup/titlebox.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <optional>
#include <iostream>

using namespace testsupport;

namespace {

// Keeps the install in an optional, so that a test can replace it in each round of a loop and the
// teardown can remove it at a chosen moment.
class PersonTest : public SessionTest {
  protected:
    void install_with(std::vector<store::NewUser> users = {}) {
        // emplace destroys an earlier install before it builds the new one, so the path and the
        // database below have to be set again each time.
        install.emplace(500, users);
        // The search then starts at 100.
        install->exec("update system set nextpeopleid = null");
        // The form takes no arguments and finds its data file and user through these static
        // fields, so they must be set before it opens.
        User::data_path = install->data_path();
        User::edition = "qira";
        User::cur_user_name = "GUEST";
        basCommon::app_db = Database::open(install->data_path());
    }
    frmperson& open() {
        auto& f = forms::form<frmperson>();
        // Activation matters as well as showing: the tests ask which widget has the focus, and
        // only an active window gives it one.
        EXPECT_TRUE(show_and_activate(&f));
        return f;
    }
    // Everything a close needs, fax included.
    void fill(frmperson& f, const QString& name = "Joy Lee") {
        f.username->setText(name);
        // Without a fax number the close asks a question, which each test would then have to
        // script.
        f.fax->setText("555-0100");
        f.txtpop3host->setText("pop.example.com");
        f.txtpop3acctname->setText("joy");
        f.txtpop3password->setText("s3cret");
        f.emailname->setText("joy@example.com");
    }
    // NULL comes back as "<null>", so it can be told from an empty text. The column name is pasted
    // into the statement and only the id is bound.
    QString field(const QString& column, const QString& id) const {
        const QVariant v = install->scalar("select " + column + " from people where id = ?", {id});
        return v.isValid() ? v.toString() : QStringLiteral("<null>");
    }
    void TearDown() override {
        // The base class is torn down first, while the install and its data file still exist.
        SessionTest::TearDown();
        install.reset();
    }
    std::optional<TempInstall> install;
};

} // namespace

// The search begins one past the counter, but not below 100, and takes the first id not in use.
// Counter 500 gives 501. Counter 40 would give 41, so it starts at 100, finds 100 and 101 taken
// and ends at 102. A gap is filled: with 100, 101 and 103 in use, 102 is the answer.
TEST_F(PersonTest, TheIdSearch) {
    struct Case {
        std::vector<const char*> ids;
        QVariant counter;
        const char* expected;
    } cases[] = {
        {{}, QVariant(), "100"},
        {{"100", "101", "103"}, QVariant(), "102"},
        {{"100", "101", "103"}, 99, "102"},
        {{"100"}, 500, "501"},
        {{"100", "101"}, 40, "102"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        install_with();
        for (const char* id : c.ids)
            install->exec("insert into people (id, description) values (?, 'x')", {id});
        install->exec("update system set nextpeopleid = ?", {c.counter});
        frmperson& f = open();
        EXPECT_EQ(f.lblid->text(), c.expected);
        // The id found becomes the new counter as soon as the form opens, so the next search
        // begins behind it.
        EXPECT_EQ(install->scalar("select nextpeopleid from system").toString(), c.expected);
        // Only the counter is written at opening.
        EXPECT_EQ(install->count("select * from people"), int(c.ids.size()));
        // The flag marks the close as cancelled, so the empty form goes away without checks or
        // messages.
        User::person_cancelled = 1;
        f.close();
        // The id is searched when the form opens, so each round needs a form of its own.
        forms::unload_all();
        QCoreApplication::processEvents();
    }
}

TEST_F(PersonTest, TheFormAsShown) {
    install_with();
    frmperson& f = open();
    EXPECT_EQ(f.windowTitle(), "User Information");
    const QStringList captions = {"Personal Info", "Email", "Pager"};
    ASSERT_EQ(f.tabs->count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.tabs->tabText(i), captions[i]);
        // The bar is laid out for the captions, not for the empty tabs first added.
        EXPECT_GT(f.tabs->tabBar()->tabRect(i).width(),
                  f.tabs->tabBar()->fontMetrics().horizontalAdvance(captions[i]));
    }
    // The length list takes what is typed as it stands ("1" is not completed to "140").
    f.tabs->setCurrentIndex(2);
    // The length list belongs to the alphanumeric pager, so that kind is ticked before anything is
    // typed into it.
    click(f.optn_alphapager);
    EXPECT_TRUE(f.lengthcombo->isEditable());
    EXPECT_EQ(f.lengthcombo->completer(), nullptr);
    type_into(f.lengthcombo, "1");
    EXPECT_EQ(f.lengthcombo->currentText(), "1");
    EXPECT_EQ(f.lengthcombo->count(), 8);
    // The POP3 password shows one "*" per character.
    f.tabs->setCurrentIndex(1);
    type_into(f.txtpop3password, "s3cret");
    // text() gives the real content and displayText() what is drawn, so the pair shows that only
    // the display is masked.
    EXPECT_EQ(f.txtpop3password->text(), "s3cret");
    EXPECT_EQ(f.txtpop3password->displayText(), "******");
    // Command2 cancels, so the half-filled form closes without being checked or stored.
    click(f.Command2);
}

// Follows one complete entry with a numeric pager into the tables. The table is empty and the
// counter NULL, so the new id is 100.
TEST_F(PersonTest, AGoodCloseStoresTheRowItsSeedsAndTellsTheLogin) {
    install_with();
    frmperson& f = open();
    fill(f);
    f.extension->setText("12");
    f.tabs->setCurrentIndex(2);
    click(f.optn_numericpager);
    f.txt_pagerphonenumber->setText("555-0199");
    f.alertstring->setText("911");
    MessageBoxScript boxes;
    // A part of the message is enough for the script; the full text is examined further down.
    boxes.expect("Please remember the following information:");
    click(f.Command1);
    QCoreApplication::processEvents();
    // This has to be an ASSERT, because front() below needs at least one box to have been shown.
    ASSERT_TRUE(boxes.done());
    EXPECT_FALSE(forms::loaded<frmperson>());
    const auto& m = boxes.shown().front();
    EXPECT_EQ(m.title, "Notavo! First Time User");
    EXPECT_EQ(m.text.split("\n\n").size(), 6);
    // No InitialPIN setting has been written, so the PIN told here and stored below is the
    // default, 3861.
    EXPECT_TRUE(m.text.contains("Login name : Joy Lee\n\nID : 100\n\nPassword : 3861\n\n"));
    EXPECT_EQ(field("description", "100"), "Joy Lee");
    EXPECT_EQ(field("password", "100"), "3861");
    EXPECT_EQ(field("tuidescription", "100"), "569533");
    EXPECT_EQ(field("emailserviceid", "100"), "3");
    EXPECT_EQ(field("pagertype", "100"), "1");
    EXPECT_EQ(field("pagernumber", "100"), "555-0199");
    EXPECT_EQ(field("numberalert", "100"), "911");
    EXPECT_EQ(field("pop3password", "100"), "s3cret");
    EXPECT_EQ(field("ext", "100"), "12");
    // Users who enter themselves get no supervisor right; the column stays NULL instead of
    // becoming 0.
    EXPECT_EQ(field("supervisor", "100"), "<null>");
    // Besides the user's own row, the close seeds eleven interval rows and one filter row under
    // the new id.
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '100' and pagersend <> 0 "
                             "and onhold is null and pollmin is null"),
              11);
    EXPECT_EQ(install->count("select * from peoplefilter where peopleid = '100'"), 1);
}

// kind is the type to be stored. Without a tick the column stays NULL here, whereas a tick taken
// off in the administrator window stores 0.
TEST_F(PersonTest, TheTicksGiveTheStoredPagerType) {
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        install_with();
        frmperson& f = open();
        fill(f);
        f.tabs->setCurrentIndex(2);
        EXPECT_FALSE(f.pagercombo->isEnabled());
        if (kind == 2) {
            // Numeric is ticked first so that the second click has something to undo: it must take
            // that tick off and disable the phone box that goes with it.
            click(f.optn_numericpager);
            click(f.optn_alphapager);
            EXPECT_FALSE(f.optn_numericpager->isChecked());
            EXPECT_FALSE(f.txt_pagerphonenumber->isEnabled());
            EXPECT_TRUE(f.pagercombo->isEnabled());
            f.pagercombo->setCurrentIndex(0);
            // Entry 2 of the length list is 140, and entry 0 of the service list has the id 1, as
            // the stored values below show.
            f.lengthcombo->setCurrentIndex(2);
            f.pagerphone->setText("PIN-5");
        }
        MessageBoxScript boxes;
        boxes.expect("Please remember");
        f.close();
        QCoreApplication::processEvents();
        EXPECT_EQ(field("pagertype", "100"), kind == 2 ? "2" : "<null>");
        if (kind == 2) {
            EXPECT_EQ(field("pagerserviceid", "100"), "1");
            EXPECT_EQ(field("msglength", "100"), "140");
            EXPECT_EQ(field("pagernumber", "100"), "PIN-5");
        }
        forms::unload_all();
        QCoreApplication::processEvents();
    }
}

// Each case spoils a complete form in one respect and closes it. The form must stay open, show the
// message for the first check that fails, and bring up the right tab with the focus on the field
// concerned.
TEST_F(PersonTest, TheChecksInOrder) {
    install_with();
    struct Case {
        const char* what;
        // Runs after the form has been filled and both pager ticks cleared. The guest case uses
        // mixed case, which shows that the reserved name is compared without regard to case.
        std::function<void(frmperson&)> change;
        const char* message;
        int tab;
        const char* focus;
    } cases[] = {
        {"name", [](frmperson& f) { f.username->clear(); }, "You must enter your name.", 0, "username"},
        {"guest", [](frmperson& f) { f.username->setText("gUeSt"); }, "GUEST cannot be used", 0,
         "username"},
        {"host", [](frmperson& f) { f.txtpop3host->clear(); }, "You must enter the POP3 Host name.", 1,
         "txtpop3host"},
        {"user", [](frmperson& f) { f.txtpop3acctname->clear(); }, "You must enter the POP3 user name.",
         1, "txtpop3acctname"},
        {"password", [](frmperson& f) { f.txtpop3password->clear(); },
         "You must enter the POP3 password.", 1, "txtpop3password"},
        {"address", [](frmperson& f) { f.emailname->clear(); }, "You must enter your Email address.", 1,
         "emailname"},
        {"pager phone", [](frmperson& f) { f.optn_numericpager->setChecked(true); },
         "You must enter a pager phone number.", 2, "txt_pagerphonenumber"},
        {"alert",
         [](frmperson& f) {
             f.optn_numericpager->setChecked(true);
             f.txt_pagerphonenumber->setText("5");
         },
         "You must enter a numeric alert string.", 2, "alertstring"},
        {"service", [](frmperson& f) { f.optn_alphapager->setChecked(true); },
         "You must select a pager service.", 2, "pagercombo"},
        {"length",
         [](frmperson& f) {
             // The pager id is empty as well here, but the length is asked for first. The order of
             // the checks decides which message comes up.
             f.optn_alphapager->setChecked(true);
             f.pagercombo->setCurrentIndex(0);
         },
         "You must indicate the maximum message length for your pager.", 2, "lengthcombo"},
        {"pager id",
         [](frmperson& f) {
             // Service and length are both chosen, so the pager id is the one thing still missing.
             f.optn_alphapager->setChecked(true);
             f.pagercombo->setCurrentIndex(0);
             f.lengthcombo->setCurrentIndex(0);
         },
         "You must indicate the pager id.", 2, "pagerphone"},
    };
    frmperson& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // fill() does not touch the pager boxes, and one form serves all cases. The pager cases
        // are therefore ordered so that each sets one field more than the one before it.
        fill(f);
        f.optn_numericpager->setChecked(false);
        f.optn_alphapager->setChecked(false);
        c.change(f);
        MessageBoxScript boxes;
        boxes.expect(c.message);
        f.close(); // the close box runs the same checks as OK
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.done());
        // This has to be an ASSERT: if the close had gone through, f would refer to a form that is
        // gone.
        ASSERT_TRUE(forms::loaded<frmperson>());
        EXPECT_EQ(f.tabs->currentIndex(), c.tab);
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit on an inner widget of the named one, so the name of the parent is
        // accepted too.
        EXPECT_TRUE(focus && (focus->objectName() == c.focus ||
                              (focus->parentWidget() && focus->parentWidget()->objectName() == c.focus)));
    }
    // The fax question at every close while the fax box is empty: Yes stays, No goes on.
    fill(f);
    f.optn_numericpager->setChecked(false);
    f.optn_alphapager->setChecked(false);
    f.fax->clear();
    // The mail tab is selected so that the return to the first tab after Yes can be seen.
    f.tabs->setCurrentIndex(1);
    MessageBoxScript boxes;
    boxes.expect("Would you like to enter one now?", QMessageBox::Yes);
    f.close();
    EXPECT_TRUE(forms::loaded<frmperson>());
    EXPECT_EQ(f.tabs->currentIndex(), 0);
    EXPECT_EQ(install->count("select * from people"), 0);
    // No leads straight on to the save, so two boxes come up in one close: the question and then
    // the reminder.
    boxes.expect("Would you like to enter one now?", QMessageBox::No);
    boxes.expect("Please remember");
    f.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.done());
    // A fax left out is stored as an empty text, not as NULL.
    EXPECT_EQ(field("fax", "100"), "");
}

// An existing row named GUEST must be neither shown nor changed: the form starts empty with the
// next free id, 101. Cancelling stores nothing, and it also empties the name in the login box and
// ends its waiting pointer.
TEST_F(PersonTest, AGuestRowIsNeverOpenedAndCancelLeavesNothing) {
    install_with({{"GUEST", "100", "1111", true}});
    forms::form<titlebox>();
    titlebox* login = forms::if_loaded<titlebox>();
    ASSERT_NE(login, nullptr);
    login->username->setText("GUEST");
    login->setCursor(Qt::WaitCursor);
    frmperson& f = open();
    EXPECT_TRUE(f.username->hasFocus());
    EXPECT_EQ(f.username->text(), "");
    EXPECT_EQ(f.lblid->text(), "101");
    f.username->setText("Someone");
    click(f.Command2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::loaded<frmperson>());
    EXPECT_EQ(install->count("select * from people"), 1);
    EXPECT_EQ(field("password", "100"), "1111");
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '101'"), 0);
    EXPECT_EQ(login->username->text(), "");
    EXPECT_EQ(login->cursor().shape(), Qt::ArrowCursor);
    // The cancel flag is back at 0, so the next form is not taken for a cancelled one.
    EXPECT_EQ(User::person_cancelled, 0);
}

TEST_F(PersonTest, AnIdTakenMeanwhileGivesTheNextAndARefusedInsertKeepsTheForm) {
    install_with();
    frmperson& f = open();
    ASSERT_EQ(f.lblid->text(), "100");
    // Takes the id that the open form already shows, so the close has to find another.
    install->exec("insert into people (id, description) values ('100', 'Quick')");
    fill(f);
    // This makes the filter row fail, not the user's row. The count of people still being 1 below
    // shows that the save is undone as a whole and leaves no user without a filter.
    install->exec("create trigger nofilter before insert on peoplefilter begin "
                  "select raise(abort, 'refused'); end");
    MessageBoxScript boxes;
    boxes.expect("could not be saved");
    f.close();
    EXPECT_TRUE(forms::loaded<frmperson>());
    EXPECT_EQ(install->count("select * from people"), 1);
    EXPECT_EQ(install->count("select * from zError where errFunction = 'frmperson_form_unload '"), 1);
    install->exec("drop trigger nofilter");
    // Now 100 is taken and 101 free. The failed attempt has not cost the user a number, and the
    // text typed earlier is still in the form.
    boxes.expect("ID : 101");
    f.close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(field("description", "101"), "Joy Lee");
}

// The setting counts only if it consists of four ASCII digits; otherwise the default applies.
// "0042" keeps its leading zeros, "12" is too short, "12a4" has a letter, and the last value is
// made of four digits outside ASCII.
TEST_F(PersonTest, TheInitialPinSetting) {
    install_with();
    EXPECT_EQ(initial_pin(), "3861");
    for (auto [value, expected] : {std::pair{"0042", "0042"}, std::pair{"12", "3861"},
                                   std::pair{"12a4", "3861"}, std::pair{"\u0661\u0662\u0663\u0664", "3861"}}) {
        profile::WritePrivateProfileString("Users", "InitialPIN", QString::fromUtf8(value),
                                           install_settings_path());
        EXPECT_EQ(initial_pin(), expected) << value;
    }
    // A bad value is logged, never with the value itself.
    EXPECT_EQ(install->count("select * from zError where errError like '%12%'"), 0);
    // Without this line the check above would also pass if nothing had been logged at all.
    EXPECT_GE(install->count("select * from zError"), 1);
}

// Runs the whole path from the login box: the name guest brings up a message, then the person
// form, and its close tells the PIN. The name typed there and that PIN must be the ones stored.
TEST_F(PersonTest, ThroughTheLoginBoxTheShownNameAndPinLogIn) {
    install_with();
    // A value other than the default shows that the PIN really comes from the setting.
    profile::WritePrivateProfileString("Users", "InitialPIN", "2468", install_settings_path());
    titlebox& login = forms::form<titlebox>();
    ASSERT_TRUE(show_and_activate(&login));
    login.username->setText("guest");
    login.password->setText("x");
    MessageBoxScript boxes;
    boxes.expect("As a first time user");
    ModalScript modal;
    // okbutton_Click does not return until the modal form is closed, so the steps inside the form
    // are handed over beforehand and run during that call.
    modal.expect("frmperson", [&](QWidget* w) {
        auto* f = static_cast<frmperson*>(w);
        fill(*f, "Ann Newcomer");
        // Queued just before the close that raises it, while the outer click is still in progress.
        boxes.expect("Password : 2468");
        f->close();
    });
    login.okbutton_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(modal.done());
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(field("description", "100"), "Ann Newcomer");
    EXPECT_EQ(field("password", "100"), "2468");
}
