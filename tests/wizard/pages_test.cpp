// The password and originator pages: their checks, what they offer and what they store.
#include "personal/setup.h"
#include "support/workstation.h"
#include "wizard/wizard12.h"
#include "wizard/wizard2.h"
#include "wizard/wizard3.h"
#include "wizard/wizard4.h"
#include "wizard/wizard5.h"
#include "wizard_fixture.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace wizardtest;
using testsupport::click;
using testsupport::MessageBoxScript;

namespace {

// Drives the password, originator, subject and finish pages of the wizard as a user would, then
// reads the data file to see what they stored. A test prepares rows first, opens the page with
// shown, puts the expected message boxes in a script, clicks, and lets settle finish the work
// before it checks. The order matters because a page fills its fields from the row as it opens,
// and because a box comes up during the click. Rows belong to the fixture's user, user_id, and the
// originator passes to the subject page through User::wizard_originator.
class PagesTest : public WizardTest {
  protected:
    // The column name is put into the SQL text, since a column cannot be bound as a parameter, so
    // pass literals here. The id is bound.
    QVariant person(const char* field) const {
        return install->scalar(QString("select %1 from people where id = ?").arg(field), {user_id});
    }
    // A null for subjects goes with all set to true; a sender limited to some subjects has them in
    // one text, joined by semicolons.
    void add_filter(const QString& sender, const QVariant& subjects, const QVariant& all) {
        install->exec("insert into peoplefilter (peopleid, sender, subjects, allemails) values "
                      "(?, ?, ?, ?)",
                      {user_id, sender, subjects, all});
    }
    QStringList list(const QComboBox* box) const {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    QStringList list(const QListWidget* box) const {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->item(i)->text();
        return out;
    }
    // The originator has to be set before the page is shown, because the page takes its labels and
    // subject list from it while opening.
    wizard4& subject_page(const QString& originator) {
        User::wizard_originator = originator;
        return shown<wizard4>();
    }
};

// Each row gives the four boxes and the first complaint expected. With several things wrong the
// earliest check speaks: four empty boxes bring the email password message, not the one about the
// second password.
TEST_F(PagesTest, PasswordChecksInOrder) {
    struct Case {
        QString mail, mail2, pin, pin2;
        QString message; // empty: passes
        // Object name of the box that must hold the focus after a refusal. It is null for a row
        // that passes, where it is not read.
        const char* focus;
    };
    // "a" against "A" shows that the verification is case-sensitive. "1.5", "-12" and " 12" would
    // all convert to numbers, yet are refused, so the check is on digits. The last row shows that
    // quotes and a semicolon are stored as typed and that 0042 keeps its zeros.
    const Case cases[] = {
        {"", "", "", "", "You must enter your email password.", "ipasswordbox"},
        {"a", "a", "", "", "You must enter an Notavo! password.", "Text1"},
        {"a", "", "1234", "1234", "Your email password verification and your email",
         "ipasswordbox"},
        {"a", "A", "1234", "1234", "Your email password verification", "ipasswordbox"},
        {"a", "a", "1234", "", "Your Notavo! password verification", "Text1"},
        {"a", "a", "12a4", "12a4", "must be a 4-digit numeric password.", "Text1"},
        {"a", "a", "1.5", "1.5", "must be a 4-digit numeric password.", "Text1"},
        {"a", "a", "-12", "-12", "must be a 4-digit numeric password.", "Text1"},
        {"a", "a", " 12", " 12", "must be a 4-digit numeric password.", "Text1"},
        {"a", "a", "12", "12", "", nullptr},
        {"pw\"; drop", "pw\"; drop", "0042", "0042", "", nullptr},
    };
    // All four boxes are set every time, so passwords stored by a row that passed do not leak into
    // the next one.
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mail + "/" + c.pin).toStdString());
        auto& p = shown<wizard2>();
        // QApplication::focusWidget reports a widget only in the active window, so the focus check
        // below needs the page activated.
        testsupport::show_and_activate(&p);
        p.ipasswordbox->setText(c.mail);
        p.Text4->setText(c.mail2);
        p.Text1->setText(c.pin);
        p.Text5->setText(c.pin2);
        MessageBoxScript boxes;
        if (!c.message.isEmpty()) boxes.expect(c.message);
        click(p.nextbutton);
        settle();
        // One typed email password goes to both emailpwd and pop3password; the other password goes
        // to its own column.
        if (c.message.isEmpty()) {
            EXPECT_EQ(person("emailpwd").toString(), c.mail);
            EXPECT_EQ(person("pop3password").toString(), c.mail);
            EXPECT_EQ(person("password").toString(), c.pin);
            EXPECT_TRUE(forms::is_loaded("wizard3"));
        } else {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
            EXPECT_FALSE(forms::is_loaded("wizard3"));
        }
        forms::unload_all();
    }
}

TEST_F(PagesTest, PasswordPageOffersTheMailSystemsOwnPassword) {
    // An internet-mail user with an old POP3 password beside the working one: unchanged Next
    // keeps the working one.
    install->exec("update people set emailserviceid = 1, emailpwd = 'good', pop3password = "
                  "'stale', password = '4321' where id = ?",
                  {user_id});
    // The row holds 'good' in one column and 'stale' in the other, so the text shown tells which
    // column was read for service 1.
    auto& p = shown<wizard2>();
    EXPECT_EQ(p.ipasswordbox->text(), "good");
    EXPECT_EQ(p.Text4->text(), "good");
    EXPECT_EQ(p.Text1->text(), "4321");
    EXPECT_EQ(p.Text5->text(), "4321");
    EXPECT_EQ(p.Text1->maxLength(), 4);
    EXPECT_EQ(p.ipasswordbox->echoMode(), QLineEdit::Password);
    click(p.nextbutton);
    settle();
    EXPECT_EQ(person("emailpwd").toString(), "good");
    EXPECT_EQ(person("pop3password").toString(), "good");
    // The page must be unloaded before the row changes, so that the next shown reads it afresh.
    // Next has just made both columns 'good'; setting pop3password to 'pop' makes them differ
    // again, and service 3 must offer that one.
    forms::unload_all();
    install->exec("update people set emailserviceid = 3, pop3password = 'pop' where id = ?",
                  {user_id});
    EXPECT_EQ(shown<wizard2>().ipasswordbox->text(), "pop");
}

TEST_F(PagesTest, PasswordStoreThatFailsIsToldAndThePageStays) {
    install->exec("update people set emailpwd = 'old', pop3password = 'old' where id = ?",
                  {user_id});
    auto& p = shown<wizard2>();
    // Updates are refused from here on, after the test's own update of the same table and after
    // the page has opened, so the store made by Next is what fails.
    refuse("update", "people");
    p.ipasswordbox->setText("new");
    p.Text4->setText("new");
    MessageBoxScript boxes;
    boxes.expect("The password could not be saved.");
    click(p.nextbutton);
    settle();
    EXPECT_FALSE(forms::is_loaded("wizard3"));
    // After the failure the box shows the stored password again, not the typed "new".
    EXPECT_EQ(p.ipasswordbox->text(), "old");
    EXPECT_EQ(logged("wizard2_nextbutton_click "), 1);
}

TEST_F(PagesTest, PasswordPageOfAUserDeletedAtAnotherWorkstationSaysSo) {
    // The page opens while the user still exists; the row goes afterwards, through a second
    // connection. An SQL update that matches no row is not an error, so the page has to notice the
    // missing row itself.
    auto& p = shown<wizard2>();
    testsupport::OtherWorkstation other(install->data_path());
    other.exec(QString("delete from people where id = '%1'").arg(user_id));
    p.ipasswordbox->setText("new");
    p.Text4->setText("new");
    MessageBoxScript boxes;
    boxes.expect("This user was deleted at another workstation.");
    click(p.nextbutton);
    settle();
    EXPECT_TRUE(boxes.done());
    EXPECT_FALSE(forms::is_loaded("wizard3"));
    EXPECT_EQ(logged("wizard2_nextbutton_click "), 1);
}

TEST_F(PagesTest, OriginatorListSourcesInOrderEachOnce) {
    // Removes the seeded any-originator row. Without it that entry is expected at the end of the
    // list instead of at the top.
    install->exec("delete from peoplefilter where peopleid = ?", {user_id});
    add_filter("zed@example.com", QVariant(), true);
    add_filter("Zed@Example.com", QVariant(), true); // the user's own senders are not tested
    install->exec("update people set pop3address = 'pat@example.com' where id = '101'");
    install->exec("update people set pop3address = 'lee@example.com' where id = ?", {user_id});
    // The numbers are out of order on purpose: book (1) is read before PAT (2). PAT is already
    // listed from the people table and is dropped in spite of its different case, and the empty
    // address gives no entry.
    install->exec("insert into peoplelist (peopleid, listnumber, emailaddress) values "
                  "(?, 2, 'PAT@example.COM'), (?, 1, 'book@example.com'), (?, 3, '')",
                  {user_id, user_id, user_id});
    install->exec("insert into emailusers (description) values ('Émile'), ('book@EXAMPLE.com')");
    auto& p = shown<wizard3>();
    EXPECT_EQ(
        list(p.emaillist),
        (QStringList{"ZED@EXAMPLE.COM", "ZED@EXAMPLE.COM", "PAT@EXAMPLE.COM", "LEE@EXAMPLE.COM",
                     "BOOK@EXAMPLE.COM", "ÉMILE", "**ANY EMAIL ORIGINATOR**"}));
    EXPECT_EQ(p.emaillist->currentText(), "");
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PagesTest, TheSeededAnyRowComesFirstAndOpensWithUrgent) {
    auto& p = shown<wizard3>();
    // The seeded row already supplies this entry, so it is not added a second time at the end.
    EXPECT_EQ(list(p.emaillist), (QStringList{"**ANY EMAIL ORIGINATOR**"}));
    MessageBoxScript boxes;
    boxes.expect("You must indicate an originator name.");
    click(p.nextbutton);
    p.emaillist->setEditText("**ANY EMAIL ORIGINATOR**");
    click(p.nextbutton);
    settle();
    // Next has opened this page, so it is fetched rather than shown anew.
    auto& s = page<wizard4>();
    settle();
    EXPECT_TRUE(s.transfersome->isChecked());
    EXPECT_EQ(list(s.subjlist), (QStringList{"URGENT"}));
    EXPECT_TRUE(s.subject->isEnabled());
    EXPECT_TRUE(s.addsubject->isDefault());
}

TEST_F(PagesTest, ATypedSenderReplacesItsRowInAnotherCase) {
    add_filter("BOSS@EXAMPLE.COM", "OLD", false);
    auto& p = subject_page("boss@example.com");
    // This label keeps the typed spelling, while the sentence on the next line has the sender in
    // capitals.
    EXPECT_EQ(p.Label14->text(), "boss@example.com");
    EXPECT_TRUE(p.transferalllabel->text().contains("from BOSS@EXAMPLE.COM to be important."));
    EXPECT_EQ(list(p.subjlist), (QStringList{"OLD"}));
    p.transferall->setChecked(true);
    EXPECT_FALSE(p.subject->isEnabled());
    EXPECT_TRUE(p.nextbutton->isDefault());
    click(p.nextbutton);
    settle();
    EXPECT_EQ(install->count("select * from peoplefilter where peopleid = ? and sender like "
                             "'boss@example.com'",
                             {user_id}),
              1);
    EXPECT_EQ(
        install->scalar("select sender from peoplefilter where sender like 'boss%'").toString(),
        "boss@example.com");
    // True is stored as -1, and choosing all emails clears the old subjects to null.
    EXPECT_EQ(
        install->scalar("select allemails from peoplefilter where sender like 'boss%'").toInt(),
        -1);
    EXPECT_TRUE(
        install->scalar("select subjects from peoplefilter where sender like 'boss%'").isNull());
    EXPECT_EQ(page<wizard5>().Label8->text(),
              "boss@example.com has been successfully added to your Notavo! filtering criteria.");
}

// A machine left at "C" still sorts by language, not by code point ("É" after "Z").
TEST_F(PagesTest, SubjectsStandInTheLanguagesOrder) {
    // É is code point 201 and Z is 90, so plain code point order would put ZOE first. The sort has
    // to give ÉMILE, ZOE even under this locale.
    testsupport::LocaleScope c_locale(QLocale::c());
    add_filter("a@x", "ZOE;ÉMILE", false);
    auto& p = subject_page("a@x");
    EXPECT_EQ(list(p.subjlist), (QStringList{"ÉMILE", "ZOE"}));
    p.subject->setText("emil");
    click(p.addsubject);
    // The typed word is put in capitals and sorted in at once; É counts as an E, so the shorter
    // EMIL comes before ÉMILE.
    EXPECT_EQ(list(p.subjlist), (QStringList{"EMIL", "ÉMILE", "ZOE"}));
}

TEST_F(PagesTest, SubjectsAddedSortedOnceAndStoredJoined) {
    add_filter("a@x", "A; B ;C", false);
    auto& p = subject_page("a@x");
    // The stored text is split at the semicolons and the blanks round each part are trimmed.
    EXPECT_EQ(list(p.subjlist), (QStringList{"A", "B", "C"}));
    MessageBoxScript boxes;
    boxes.expect("If you would like to have all emails from A@X transferred, you may choose "
                 "that option above.");
    // This phrase is answered with a hint instead of being added, and the box is emptied.
    p.subject->setText("All Emails");
    click(p.addsubject);
    EXPECT_EQ(p.subject->text(), "");
    p.subject->setText("b");
    click(p.addsubject);
    p.subject->setText("invoice; x");
    click(p.addsubject);
    // "b" became B, which was there already, so the list grew by the invoice entry alone.
    EXPECT_EQ(list(p.subjlist), (QStringList{"A", "B", "C", "INVOICE; X"}));
    p.subjlist->setCurrentRow(0);
    EXPECT_TRUE(p.delsubject->isEnabled());
    click(p.delsubject);
    // Deleting leaves nothing selected to delete, so the button goes off again until a row is
    // chosen.
    EXPECT_FALSE(p.delsubject->isEnabled());
    click(p.nextbutton);
    settle();
    EXPECT_EQ(install->scalar("select subjects from peoplefilter where sender = 'a@x'").toString(),
              "B;C;INVOICE; X");
}

TEST_F(PagesTest, SubjectOptionWithAnEmptyListIsRefused) {
    auto& p = subject_page("new@x");
    p.transfersome->setChecked(true);
    MessageBoxScript boxes;
    boxes.expect("You must add subjects to your subject list, or or indicate that all emails "
                 "from new@x are important.");
    click(p.nextbutton);
    settle();
    EXPECT_FALSE(forms::is_loaded("wizard5"));
    // The refusal comes before any store, so no half-made row is left for this sender.
    EXPECT_EQ(install->count("select * from peoplefilter where sender = 'new@x'"), 0);
}

TEST_F(PagesTest, AFailedStoreKeepsTheOldRow) {
    add_filter("keep@x", "OLD", false);
    auto& p = subject_page("KEEP@X");
    // Set after add_filter, which inserts into the same table. The typed sender differs from the
    // stored one only in case, so this store is a replacement, and a refused insert must not cost
    // the user the old row.
    refuse("insert", "peoplefilter");
    p.transferall->setChecked(true);
    MessageBoxScript boxes;
    boxes.expect("The originator could not be saved.");
    click(p.nextbutton);
    settle();
    EXPECT_FALSE(forms::is_loaded("wizard5"));
    EXPECT_EQ(
        install->scalar("select subjects from peoplefilter where sender = 'keep@x'").toString(),
        "OLD");
    EXPECT_EQ(logged("wizard4_nextbutton_click "), 1);
}

TEST_F(PagesTest, FinishRefillsTheMainWindowOnceAndKeepsTheSwitch) {
    install->exec("update people set pop3password = '', emailpwd = '' where id = ?", {user_id});
    add_filter("b@x", QVariant(), true);
    setup& main = forms::form<setup>();
    main.show();
    // The timer's handler is called directly to fill the window now. The next filter is added
    // after the count, so the window cannot know it until Finish refills the list.
    main.tmrmain_Timer();
    const int before = main.originatorlist->count();
    add_filter("a@x", QVariant(), true);
    // A switch made during the wizard shows and is kept, whatever polling holds.
    main.set_schedule_on(!main.schedule_on());
    const bool shown_switch = main.schedule_on();
    wizardchain::show_page("wizard11");
    auto& f = shown<wizard12>();
    click(f.finishbutton);
    settle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main.tmrmain->isActive(); }, 2000));
    // Exactly one more: a list filled twice without clearing would show more, and one not refilled
    // would show the old count.
    EXPECT_EQ(main.originatorlist->count(), before + 1);
    EXPECT_EQ(main.originatorlist->currentRow(), 0);
    EXPECT_EQ(main.originatorlist->item(0)->text(), "**ANY EMAIL ORIGINATOR**");
    EXPECT_EQ(main.schedule_on(), shown_switch);
    EXPECT_EQ(open_pages(), QStringList{});
}

} // namespace
