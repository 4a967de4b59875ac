/*
 * Tests the wizard's modem page, velk5, and its prompt page, velk6. SetUp saves the first user
 * page, so a test starts inside an open installation whose rows only the program's connection
 * sees. The modem page stores into it without committing; the prompt page's button commits
 * everything and then opens the login box. The helpers system and prompt read the open
 * installation, while plain reads what is committed.
 */
#include "install/velk5.h"
#include "install/velk6.h"
#include "install_fixture.h"
#include "startup/titlebox.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace testsupport;

namespace {

class ModemPromptsTest : public InstallTest {
  protected:
    void SetUp() override {
        InstallTest::SetUp();
        begin_installation("Jo Smith", "123", "0123");
    }
    // The field may be a whole expression, such as several quote calls joined; it goes into the
    // SQL as it stands.
    QString system(const char* field) const {
        return install->scalar(QString("select %1 from system").arg(field)).toString();
    }
    QString prompt(int id) const {
        return install->scalar("select text01 from msgfiles where id = ?", {id}).toString();
    }
    // Fills every required field, so that a test can empty just one. findText gives -1 for a
    // missing entry, which the page would refuse as no choice.
    velk5& modem_filled() {
        auto& p = page<velk5>();
        p.txtmodemphone->setText("555-0177");
        p.Combo1->setCurrentIndex(p.Combo1->findText("5"));
        p.txtareacode->setText("617");
        p.Combo2->setCurrentIndex(p.Combo2->findText("10"));
        return p;
    }
};

} // namespace

TEST_F(ModemPromptsTest, TheModemPageShowsTheRowAndOpensWithNoChoice) {
    install->exec("update system set sysphonenumber = '555-0199'");
    auto& p = page<velk5>();
    EXPECT_EQ(p.txtmodemphone->text(), "555-0199");
    EXPECT_EQ(p.txtmodemdial->text(), ","); // the first user page's seeds
    EXPECT_EQ(p.txtld->text(), ",1,");
    // The stored row fills the text boxes, but both lists open at -1, nothing chosen, so the user
    // has to pick.
    EXPECT_EQ(p.Combo1->currentIndex(), -1);
    EXPECT_EQ(p.Combo2->currentIndex(), -1);
    EXPECT_EQ(p.Combo1->count(), 5);
    EXPECT_EQ(p.Combo2->count(), 10);
    EXPECT_EQ(p.txtareacode->maxLength(), 3);
    EXPECT_EQ(p.txtmodemphone->maxLength(), 80);
}

TEST_F(ModemPromptsTest, EachModemCheckAloneWithTheRestFilled) {
    struct Case {
        const char* emptied;
        const char* message;
    };
    const Case cases[] = {
        {"Combo2", "You must indicate how many rings to wait before Notavo! answers the phone."},
        {"txtmodemphone", "You must enter the phone number of the line connected to your modem."},
        {"Combo1", "You must select the correct COM port for your modem from the list provided."},
        {"txtareacode", "You must enter your area code."},
    };
    // Quoted so that Null and empty text compare as different.
    const QString before = system("quote(sysportcommnumber) || quote(sysfaxcommport) || "
                                  "quote(sysintphonerings) || quote(sysphonenumber)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptied);
        auto& p = modem_filled();
        ASSERT_TRUE(show_and_activate(&p));
        // Found by object name, so the names in the table must match those of the page's widgets.
        // Just one of the two casts below then succeeds.
        QWidget* emptied = p.findChild<QWidget*>(c.emptied);
        if (auto* list = qobject_cast<QComboBox*>(emptied)) list->setCurrentIndex(-1);
        if (auto* box = qobject_cast<QLineEdit*>(emptied)) box->clear();
        MessageBoxScript boxes;
        boxes.expect(c.message);
        click(p.nextbutton);
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(QApplication::focusWidget(), emptied);
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(system("quote(sysportcommnumber) || quote(sysfaxcommport) || "
                         "quote(sysintphonerings) || quote(sysphonenumber)"),
                  before);
        forms::unload_all();
    }
}

TEST_F(ModemPromptsTest, OkStoresEveryModemField) {
    auto& p = modem_filled();
    // Quotes must reach the database unchanged, and three characters just fit maxLength.
    p.txtareacode->setText("a'\"");
    p.txtmodemdial->clear();
    p.txtld->clear();
    ModalScript modals;
    modals.expect("velk6");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(system("sysphonenumber"), "555-0177");
    EXPECT_EQ(system("sysfaxcommport"), "5");
    EXPECT_EQ(system("sysportcommnumber"), "5");
    EXPECT_EQ(system("sysintphonerings"), "10");
    EXPECT_EQ(system("sysfaxareacode"), "a'\"");
    // Two empty texts, each quoted as two apostrophes, make four; a Null would read NULL instead.
    EXPECT_EQ(system("quote(sysfaxlocalprefix) || quote(sysfaxlongprefix)"), "''''");
    // Stored but not yet committed, so another connection must not see the new number.
    EXPECT_NE(plain().text("select sysphonenumber from system"), "555-0177");
}

TEST_F(ModemPromptsTest, AFailedModemStoreKeepsThePage) {
    // Created after SetUp, since begin_installation updates the system row too and would be
    // refused by the trigger.
    install->exec("create trigger refuse before update on system begin "
                  "select raise(abort, 'no room'); end");
    auto& p = modem_filled();
    MessageBoxScript boxes;
    boxes.expect("The installation could not save this page: ");
    click(p.nextbutton);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(p.isVisible());
    // A failure here leaves the installation open, unlike one on the first user page, after which
    // none is running.
    EXPECT_TRUE(install::running());
}

TEST_F(ModemPromptsTest, ThePromptPageOpensEmptyAndRefusesAnEmptyOpening) {
    auto& p = page<velk6>();
    ASSERT_TRUE(show_and_activate(&p));
    EXPECT_TRUE(p.Text4->text().isEmpty()); // the stored prompts are not shown
    EXPECT_TRUE(p.Text1->text().isEmpty());
    EXPECT_EQ(p.Text4->maxLength(), 80);
    EXPECT_EQ(p.Text1->maxLength(), 80);
    EXPECT_EQ(p.nextbutton->text(), "&Done");
    EXPECT_TRUE(p.Label1->text().endsWith("\"Thank you for calling XYZ corporation.\""));
    // With the other box filled, the refusal can only come from the empty Text4.
    p.Text1->setText("Bye");
    MessageBoxScript boxes;
    boxes.expect("You must enter the opening prompt for your voice mail setup.");
    click(p.nextbutton);
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(QApplication::focusWidget(), p.Text4);
    EXPECT_TRUE(install::running());
}

TEST_F(ModemPromptsTest, DoneSavesTheInstallationAndShowsTheLoginBox) {
    // With the row gone, an update alone would store nothing; the count at the end shows that the
    // page puts it back.
    install->exec("delete from msgfiles where id = 184");
    auto& p = page<velk6>();
    p.Text4->setText("Thank you for calling Acme; \"hello\".");
    ModalScript modals;
    modals.expect("titlebox", [&](QWidget* w) {
        auto* box = static_cast<titlebox*>(w);
        EXPECT_FALSE(install::running());
        // The whole installation is saved before the login box shows.
        EXPECT_EQ(plain().count("people where id = '123'"), 1);
        EXPECT_EQ(plain().text("select text01 from msgfiles where id = 181"),
                  "Thank you for calling Acme; \"hello\".");
        EXPECT_EQ(box->username->text(), "Jo Smith");
        EXPECT_EQ(box->password->text(), "0123");
        EXPECT_TRUE(box->remlogin->isChecked());
    });
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_FALSE(forms::is_loaded("velk6"));
    EXPECT_EQ(prompt(184), "");
    EXPECT_EQ(plain().count("msgfiles where id = 184"), 1);
    // The first user page leaves this file unmade; it must exist once the installation is done.
    EXPECT_TRUE(QFile::exists(install->prompts() + "/12300000.wav"));
}

TEST_F(ModemPromptsTest, AMissingGreetingTemplateIsLoggedAndTheInstallationIsDone) {
    // Without the template the user's greeting can't be made. That is logged but must not undo the
    // installation, whose rows are still committed.
    QFile::remove(install->prompts() + "/greeting.wav");
    auto& p = page<velk6>();
    p.Text4->setText("Hello");
    ModalScript modals;
    modals.expect("titlebox");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(plain().count("people where id = '123'"), 1);
    EXPECT_FALSE(QFile::exists(install->prompts() + "/12300000.wav"));
    EXPECT_EQ(plain().count("zError where errFunction = 'velk6_nextbutton_click '"), 1);
}

TEST_F(ModemPromptsTest, AFailedCommitLeavesNothingVisibleAndThePageOpen) {
    // A deferred constraint that the prompt's store breaks: the commit refuses.
    forms::unload_all();
    install::roll_back();
    install->exec("PRAGMA foreign_keys = ON");
    install->exec("create table guard_parent (id INTEGER PRIMARY KEY)");
    // Deferred means that SQLite checks the reference at the commit, not at the insert.
    // guard_parent stays empty, so 424242 has no parent: the prompt's update succeeds and the
    // commit fails.
    install->exec("create table guard (ref INTEGER REFERENCES guard_parent(id) "
                  "DEFERRABLE INITIALLY DEFERRED)");
    install->exec("create trigger break_commit after update on msgfiles begin "
                  "insert into guard values (424242); end");
    // Begun only now, so the guard tables and the trigger lie outside the installation's
    // transaction.
    begin_installation("Jo Smith", "123", "0123");
    auto& p = page<velk6>();
    p.Text4->setText("Hello");
    MessageBoxScript boxes;
    boxes.expect("The installation could not save this page: ");
    click(p.nextbutton);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(p.isVisible());
    // SQLite keeps the transaction open after such a refused commit, so the installation still
    // runs while another connection sees no user and the old prompt.
    EXPECT_TRUE(install::running());
    EXPECT_EQ(plain().count("people"), 0);
    EXPECT_EQ(plain().text("select text01 from msgfiles where id = 181"),
              "Thank you for calling Notavo!  Please leave your message after the tone.");
}
