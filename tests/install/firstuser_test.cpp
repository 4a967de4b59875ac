/*
 * Tests the first user page, velk0, from its tab order to what a good OK stores. A test fills the
 * page, scripts the boxes or the next page it expects, and then clicks. A refused click must leave
 * no user rows behind, while an accepted one starts the installation and opens velk2. Rows are
 * read on two connections: install shares the program's and sees the unfinished installation,
 * while plain opens a separate one that sees only what is committed.
 */
#include "install/velk0.h"
#include "install/velk2.h"
#include "install_fixture.h"
#include "platform/program.h"
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;

namespace {

class FirstUserTest : public InstallTest {
  protected:
    // Types into the page without clicking, so the caller can script the expected windows first.
    // setText cuts the text at maxLength but runs no validator, so bad characters reach the page's
    // own checks.
    velk0& fill(const QString& name, const QString& id, const QString& pin) {
        auto& p = page<velk0>();
        p.username->setText(name);
        p.idtext->setText(id);
        p.passwordtext->setText(pin);
        return p;
    }
    QString greeting(const QString& name) const { return install->prompts() + "/" + name; }
};

} // namespace

TEST_F(FirstUserTest, OpensWithTheNameBoxAndTabsToIdAndPin) {
    auto& p = page<velk0>();
    // Qt reports a focus widget only for an active window, so the page has to be activated before
    // the focus is read.
    ASSERT_TRUE(show_and_activate(&p));
    EXPECT_EQ(QApplication::focusWidget(), p.username);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.idtext);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), p.passwordtext);
    EXPECT_EQ(p.idtext->maxLength(), 3);
    EXPECT_EQ(p.passwordtext->maxLength(), 4);
    EXPECT_EQ(p.username->maxLength(), 80);
    p.passwordtext->setText("0123");
    EXPECT_EQ(p.passwordtext->displayText(), "****");
    EXPECT_EQ(p.nextbutton->text(), "&OK");
    EXPECT_EQ(p.SSCommand1->text(), "&Cancel");
    EXPECT_EQ(p.SSCommand2->text(), "&Help");
    EXPECT_TRUE(p.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FirstUserTest, ChecksInOrder) {
    struct Case {
        const char* name;
        const char* id;
        const char* pin;
        const char* message; // nullptr: accepted
        const char* focus;
    };
    // Rows with two faults fix the order: ID 12 with password 1a reports the password, so both
    // numeric checks come before either length check. A name that reads as a number is refused
    // like an empty one, even with blanks and an exponent, and digits outside ASCII don't count as
    // numeric.
    const Case cases[] = {
        {"", "123", "1234", "You must enter your name in the space provided", "username"},
        {"12", "123", "1234", "You must enter your name in the space provided", "username"},
        {" -1.5e3 ", "123", "1234", "You must enter your name in the space provided", "username"},
        {"Jo", "", "1234", "Your ID must be numeric only.", "idtext"},
        {"Jo", "1a", "1234", "Your ID must be numeric only.", "idtext"},
        {"Jo", "12", "1234", "Your ID must be 3 digits.", "idtext"},
        {"Jo", "12", "1a", "Your password must be numeric only", "passwordtext"},
        {"Jo", "123", "", "Your password must be numeric only", "passwordtext"},
        {"Jo", "123", "123", "Your password must be 4 digits long.", "passwordtext"},
        {"Jo", "\u0661\u0662\u0663", "1234", "Your ID must be numeric only.", "idtext"},
        {"Jo", "123", "\u0661\u0662\u0663\u0664", "Your password must be numeric only",
         "passwordtext"},
    };
    // A refused page stays loaded and is used again in the next round; fill overwrites all three
    // fields, so nothing carries over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::string("/") + c.id + "/" + c.pin);
        auto& p =
            fill(QString::fromUtf8(c.name), QString::fromUtf8(c.id), QString::fromUtf8(c.pin));
        ASSERT_TRUE(show_and_activate(&p));
        MessageBoxScript boxes;
        boxes.expect(c.message);
        click(p.nextbutton);
        // Only one box may show, even where two fields are wrong. The stop also protects the reads
        // of shown()[0] below.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].title, "Notavo!");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_TRUE(forms::loaded<velk0>());
        // Read on the program's own connection, where even uncommitted rows would show.
        EXPECT_EQ(install->count("select * from people"), 0);
        EXPECT_FALSE(install::running());
    }
}

TEST_F(FirstUserTest, AGoodOkSavesTheFirstUserInsideTheInstallation) {
    auto& p = fill("Jo 7", "123", "0123");
    ModalScript modals;
    // velk2 opens inside the click, so this handler runs while the installation is still
    // uncommitted.
    modals.expect("velk2", [&](QWidget*) {
        // Nothing is visible to another connection before the installation is done.
        EXPECT_EQ(plain().count("people"), 0);
        EXPECT_EQ(plain().count("SchInterval"), 0);
        EXPECT_EQ(system_fields(), delivered_system);
    });
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_FALSE(forms::loaded<velk0>());
    EXPECT_TRUE(install::running());
    EXPECT_EQ(install::user_id(), "123");
    EXPECT_EQ(User::install_user_name, "Jo 7");
    EXPECT_EQ(User::install_user_pin, "0123");

    // What the installation holds (read on the program's own connection).
    EXPECT_EQ(install
                  ->scalar("select description || '|' || password || '|' || tuidescription || "
                           "'|' || supervisor || pagerenable || faxenable || pagersendenable || "
                           "faxsendenable || emailsendenable || callsendenable from people "
                           "where id = '123'")
                  .toString(),
              "Jo 7|0123|56|-1-1-1-1-1-1-1");
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '123'"), 11);
    EXPECT_EQ(install
                  ->scalar("select schID || ' ' || schdname || ' ' || pollmin || ' ' || active "
                           "from SchInterval where Peopleid = '123' order by ID limit 1")
                  .toString(),
              "-1 Schedule -1 15 0");
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '123' and (pollmin <> 15 "
                             "or active <> 0 or pagersend <> 0 or onhold <> 0)"),
              0);
    EXPECT_EQ(install
                  ->scalar("select sender || '|' || subjects || '|' || allemails from "
                           "peoplefilter where peopleid = '123'")
                  .toString(),
              "**ANY EMAIL ORIGINATOR**|URGENT|0");
    // The values run together in column order: -1 and 15, then five times -1, 0 and -1, and at the
    // end '123', ',', -1 and ',1,'. quote keeps text apart from numbers and Null.
    EXPECT_EQ(install
                  ->scalar("select quote(sysgosch) || quote(sysgoschmin) || "
                           "quote(sysgoemailfwd) || quote(sysgofax) || quote(sysgopager) || "
                           "quote(sysgocallfwd) || quote(sysgovmail) || "
                           "quote(sysintOCall_getsubject) || quote(sysintOcall_getID) || "
                           "quote(sysPeopleID) || quote(sysfaxlocalprefix) || "
                           "quote(sysgofaxatt) || quote(sysfaxlongprefix) from system")
                  .toString(),
              "-115-1-1-1-1-10-1'123'','-1',1,'");
    // The greeting file waits for the installation to be done.
    EXPECT_FALSE(QFile::exists(greeting("12300000.wav")));
}

TEST_F(FirstUserTest, AnIdWithALeadingZeroStaysText) {
    auto& p = fill("Amy", "012", "4321");
    ModalScript modals;
    modals.expect("velk2");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    // Kept as a number, the ID would come back as 12 and the schedule rows below would not be
    // found under 012.
    EXPECT_EQ(install->scalar("select id from people").toString(), "012");
    // The name in telephone keypad digits: A is on 2, m on 6 and y on 9. In the test above, Jo 7
    // gives 56, so the blank and the digit add nothing.
    EXPECT_EQ(install->scalar("select tuidescription from people").toString(), "269");
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '012'"), 11);
}

TEST_F(FirstUserTest, LeftoverRowsOfTheIdAreReplaced) {
    // Were the two old rows of 123 kept, the count below would be 13 instead of 11. The row of 999
    // shows that the clearing stops at the new ID.
    install->exec("insert into SchInterval (schID, Peopleid) values (-1, '123'), (0, '123'), "
                  "(-1, '999')");
    install->exec("insert into peoplefilter (peopleid, sender) values ('123', 'old')");
    auto& p = fill("Jo", "123", "1234");
    ModalScript modals;
    modals.expect("velk2");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '123'"), 11);
    EXPECT_EQ(install->count("select * from peoplefilter where peopleid = '123'"), 1);
    EXPECT_EQ(install->count("select * from SchInterval where Peopleid = '999'"), 1);
}

TEST_F(FirstUserTest, AFailingStoreLeavesNothingAndThePageOpen) {
    // Only the update of the system row is refused, so the test covers a store that fails in one
    // of its several tables.
    install->exec("create trigger refuse_system before update on system begin "
                  "select raise(abort, 'disk says no'); end");
    auto& p = fill("Jo", "123", "1234");
    MessageBoxScript boxes;
    // Only the start of the message is given, because the reason follows it; the ending is checked
    // apart.
    boxes.expect("The installation could not save this page: ");
    click(p.nextbutton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(
        boxes.shown()[0].text.endsWith(".  Nothing was saved; you can try again or press Cancel."));
    EXPECT_TRUE(forms::loaded<velk0>());
    EXPECT_EQ(p.username->text(), "Jo");
    EXPECT_FALSE(install::running());
    EXPECT_TRUE(User::install_user_name.isEmpty());
    EXPECT_TRUE(User::install_user_pin.isEmpty());
    for (const char* table : {"people", "SchInterval", "peoplefilter"})
        EXPECT_EQ(install->count(QString("select * from ") + table), 0) << table;
    EXPECT_EQ(system_fields(), delivered_system);
    // The error entry outlives the undone page. The blank at the end of the name is part of the
    // stored value.
    EXPECT_EQ(install->count("select * from zError where errFunction = 'velk0_nextbutton_click '"),
              1);

    // Once the file takes the row again, the same page goes on.
    install->exec("drop trigger refuse_system");
    ModalScript modals;
    modals.expect("velk2");
    // Clicked again without refilling, since the page kept its fields. A single person row
    // afterwards shows that the failed try left none.
    click(p.nextbutton);
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(install->count("select * from people"), 1);
}

TEST_F(FirstUserTest, CancelAfterTheFirstPageLeavesNoGreetingFile) {
    const QStringList before = QDir(install->prompts()).entryList(QDir::Files);
    auto& p = fill("Jo", "123", "1234");
    ModalScript modals;
    modals.expect("velk2");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    auto& next = page<velk2>();
    MessageBoxScript boxes;
    boxes.expect("Are you sure you wish to cancel?", QMessageBox::Ok);
    click(next.cancel_button());
    EXPECT_TRUE(program::ending());
    // The greeting file waits for the end of the installation, so a cancel must leave the folder
    // as first listed. entryList sorts by name, which makes the two lists comparable.
    EXPECT_EQ(QDir(install->prompts()).entryList(QDir::Files), before);
}
