/*
 * Drives the wizard's address page (velk2) and mail page (velk3) through their own widgets and
 * checks what reaches the people row of user 123. SetUp saves the first user, which creates that
 * row and leaves the installation's transaction open, so stored() reads uncommitted values on the
 * program's connection while plain() still counts no people. A message box or the next page opens
 * inside the click on nextbutton, so the script for it has to be set up before the click. The mail
 * tests take two roads: dial-up (Option2) leads to velk7, 24-hour (Option1) to velk4.
 */
#include "install/velk2.h"
#include "install/velk3.h"
#include "install_fixture.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace testsupport;

namespace {

class AddressMailTest : public InstallTest {
  protected:
    void SetUp() override {
        InstallTest::SetUp();
        // The helper unloads the velk2 it opened, so page<velk2>() in a test loads the form anew
        // from the stored row.
        begin_installation();
    }
    // The column name goes into the SQL text because SQLite can bind values but not names, so pass
    // only literal column names.
    QString stored(const char* field) const {
        return install->scalar(QString("select %1 from people where id = '123'").arg(field))
            .toString();
    }
    velk3& mail_page() { return page<velk3>(); }
    QStringList entries(velk3& p) const {
        QStringList out;
        for (int i = 0; i < p.emailcombo->count(); ++i)
            out << p.emailcombo->itemText(i);
        return out;
    }
    // Dial-up with the package of that list text chosen.
    void choose(velk3& p, const QString& package) {
        // findText matches the whole text, case included, and gives -1 for a name not in the list;
        // that clears the choice instead of failing.
        p.Option2->setChecked(true);
        p.emailcombo->setCurrentIndex(p.emailcombo->findText(package));
    }
    // Greying is a background colour that the page sets apart from enabling, so a box can be grey
    // inside an enabled frame and the tests look at both.
    bool grey(QLineEdit* box) const {
        return box->palette().color(QPalette::Base) == QColor(192, 192, 192);
    }
};

} // namespace

TEST_F(AddressMailTest, TheAddressPageStoresItsSixBoxesIntoTheUsersRow) {
    // Written before the form loads, because the page fills its boxes on loading.
    install->exec("update people set company = 'Old Co' where id = '123'");
    auto& p = page<velk2>();
    EXPECT_EQ(p.company->text(), "Old Co");
    // Quotes and a semicolon must come back as typed, neither escaped nor cut off.
    p.company->setText("Acme \"Quotes\"; Ltd");
    p.address1->setText("1 Main St");
    p.address2->setText("Springfield ZZ 12345");
    p.phone->setText("555-0100");
    p.extension->setText("12");
    p.fax->setText(QString::fromUtf8("555-0101 Zoë"));
    ModalScript modals;
    modals.expect("velk3");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(stored("company"), "Acme \"Quotes\"; Ltd");
    EXPECT_EQ(stored("address1"), "1 Main St");
    // The second address box belongs to column address3, not address2.
    EXPECT_EQ(stored("address3"), "Springfield ZZ 12345");
    EXPECT_EQ(stored("phone"), "555-0100");
    EXPECT_EQ(stored("ext"), "12");
    EXPECT_EQ(stored("fax"), QString::fromUtf8("555-0101 Zoë"));
    EXPECT_EQ(plain().count("people"), 0);
}

TEST_F(AddressMailTest, AFailedStoreIsToldAndThePageShowsWhatIsStored) {
    // The trigger makes SQLite abort the page's update, and its text has to turn up in the message
    // box.
    install->exec("create trigger refuse_people before update on people begin "
                  "select raise(abort, 'disk says no'); end");
    auto& p = page<velk2>();
    p.company->setText("Acme");
    MessageBoxScript boxes;
    boxes.expect("The installation could not save this page: ");
    click(p.nextbutton);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains("disk says no.  Nothing was saved; you can try "
                                               "again or press Cancel."));
    EXPECT_TRUE(p.isVisible());
    // The typed "Acme" is gone: after the failure the box shows the stored company again, which is
    // empty.
    EXPECT_EQ(p.company->text(), "");
    // Only this page's store is undone; the installation and the user row from the first page
    // stay.
    EXPECT_TRUE(install::running());
    EXPECT_EQ(install->count("select * from people where id = '123'"), 1);
}

TEST_F(AddressMailTest, ThePackageListLeavesOutInternetMailAndKeepsTheIds) {
    auto& p = mail_page();
    EXPECT_EQ(entries(p),
              (QStringList{"Workgroup Mail", "Microsoft Exchange", "EUDORA Mail", "Profile Mail"}));
    // The item data is the emailservice id, not the position: EUDORA Mail is third in the list but
    // has id 4, because internet mail, id 3, is left out.
    EXPECT_EQ(p.emailcombo->itemData(2).toLongLong(), 4);
    // The page opens on dial-up with no package selected, so the user has to pick one.
    EXPECT_EQ(p.emailcombo->currentIndex(), -1);
    EXPECT_TRUE(p.Option2->isChecked());
    EXPECT_TRUE(p.frame_lanemail->isEnabled());
    EXPECT_FALSE(p.framepop3->isEnabled());
    EXPECT_TRUE(grey(p.txtivr));
    EXPECT_FALSE(p.lblivr->isEnabled());
    // Filling the list chose no package: the internet boxes are as the page opens them.
    EXPECT_FALSE(grey(p.txtpop3host));
    forms::unload_all();

    // Deleted after the unload, so that the next mail_page() builds a new form and reads the
    // shortened table.
    install->exec("delete from emailservice where id > 2");
    auto& two = mail_page();
    EXPECT_EQ(entries(two), (QStringList{"Workgroup Mail", "Microsoft Exchange"}));
}

TEST_F(AddressMailTest, ThePackageTypeSetsTheBoxes) {
    // Added before the page loads its list. "eudora light" must act like EUDORA Mail, and "Odd"
    // has a type for which the page does nothing.
    install->exec("insert into emailservice (id, description, type) values "
                  "(6, 'eudora light', 1), (7, 'Odd', 9)");
    struct Case {
        const char* package;
        bool mailbox, profile, ivr, internet;
    };
    const Case cases[] = {
        {"Workgroup Mail", true, false, false, false},
        {"Microsoft Exchange", true, true, true, false},
        {"EUDORA Mail", false, false, false, false},
        {"eudora light", false, false, false, false},
    };
    auto& p = mail_page();
    // One page serves all the cases, so a choice must also undo the one before it: EUDORA Mail
    // after Microsoft Exchange has to switch the mailbox, profile and IVR boxes off again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        choose(p, c.package);
        EXPECT_EQ(p.txtmailboxname->isEnabled(), c.mailbox);
        EXPECT_EQ(grey(p.txtmailboxname), !c.mailbox);
        EXPECT_EQ(p.lblmailboxname->isEnabled(), c.mailbox);
        EXPECT_EQ(p.txtprofilename->isEnabled(), c.profile);
        EXPECT_EQ(p.txtivr->isEnabled(), c.ivr);
        EXPECT_EQ(grey(p.txtivr), !c.ivr);
        EXPECT_EQ(p.framepop3->isEnabled(), c.internet);
        EXPECT_EQ(grey(p.txtpop3host), !c.internet);
    }
    // Another type changes nothing.
    choose(p, "Odd");
    // Still off, as "eudora light" left it.
    EXPECT_FALSE(p.txtmailboxname->isEnabled());
    // The connection choice changes only the frames.
    p.Option1->setChecked(true);
    EXPECT_FALSE(p.frame_lanemail->isEnabled());
    EXPECT_TRUE(p.framepop3->isEnabled());
    // The colour follows the package choice alone, so the box stays grey although Option1 has just
    // enabled its frame.
    EXPECT_TRUE(grey(p.txtpop3host));
    p.Option2->setChecked(true);
    EXPECT_TRUE(p.frame_lanemail->isEnabled());
    EXPECT_FALSE(p.framepop3->isEnabled());
}

TEST_F(AddressMailTest, DialUpChecksByTheChosenPackage) {
    struct Case {
        const char* package; // nullptr: typed text
        const char* mailbox;
        const char* profile;
        const char* ivr;
        const char* message; // nullptr: accepted
        const char* focus;
    };
    // Refusals stand before acceptances because the cases share one people row: once EUDORA Mail
    // is accepted, emailserviceid is 4 and a later refusal could not find it empty. Microsoft
    // Exchange asks for the profile and IVR names but not for the mailbox, although that box is
    // enabled.
    const Case cases[] = {
        {nullptr, "", "", "", "You must select an email package from the list.", nullptr},
        {"Workgroup Mail", "", "p", "i", "You must enter your Microsoft Mail mailbox name.",
         "txtmailboxname"},
        {"Microsoft Exchange", "", "", "i", "You must enter your Profile Name.", "txtprofilename"},
        {"Microsoft Exchange", "", "p", "", "You must enter your IVR Profile Name.", "txtivr"},
        {"Profile Mail", "", "", "", "You must enter your Profile Name.", "txtprofilename"},
        {"EUDORA Mail", "", "", "", nullptr, nullptr},
        {"Workgroup Mail", "box", "", "", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package ? c.package : "typed");
        auto& p = mail_page();
        ASSERT_TRUE(show_and_activate(&p));
        if (c.package) {
            choose(p, c.package);
        } else {
            // Overtyping a chosen entry leaves "Workgroup", which is only the start of an entry's
            // text, and that counts as no package.
            p.emailcombo->setCurrentIndex(0);
            p.emailcombo->setEditText("Workgroup");
        }
        p.txtmailboxname->setText(c.mailbox);
        p.txtprofilename->setText(c.profile);
        p.txtivr->setText(c.ivr);
        MessageBoxScript boxes;
        ModalScript modals;
        if (c.message)
            boxes.expect(c.message);
        else
            modals.expect("velk7");
        click(p.nextbutton);
        EXPECT_TRUE(boxes.done());
        EXPECT_TRUE(modals.done());
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        }
        if (c.message) {
            EXPECT_TRUE(p.isVisible());
            EXPECT_EQ(stored("emailserviceid"), ""); // as the new user was made
        } else {
            EXPECT_EQ(stored("emailserviceid"),
                      QString::number(p.emailcombo->currentData().toLongLong()));
        }
        forms::unload_all();
    }
}

TEST_F(AddressMailTest, DialUpStoresThePackagesIdAndEveryBoxDisabledOrNot) {
    auto& p = mail_page();
    // Typed in the internet frame first, then the dial-up package chosen.
    p.Option1->setChecked(true);
    p.txtpop3host->setText("pop.example.org");
    p.Option2->setChecked(true);
    choose(p, "EUDORA Mail");
    // EUDORA Mail disables this box, but setText works on a disabled box and the page stores its
    // text all the same.
    p.txtmailboxname->setText("kept although disabled");
    ModalScript modals;
    modals.expect("velk7");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(stored("emailserviceid"), "4");
    EXPECT_EQ(stored("pop3hostname"), "pop.example.org");
    // Column emailname takes txtmailboxname; the page's own emailname box goes to pop3address
    // instead.
    EXPECT_EQ(stored("emailname"), "kept although disabled");
}

TEST_F(AddressMailTest, TwentyFourHourChecksAndStoresInternetMail) {
    struct Case {
        const char* address;
        const char* host;
        const char* account;
        const char* message;
        const char* focus;
    };
    // One entry is missing in each case. The account message repeats the host in capitals, and the
    // "ä" shows that this covers letters beyond ASCII.
    const Case cases[] = {
        {"", "h", "a", "You must enter your internet email address.", "emailname"},
        {"me@example.com", "", "a",
         "You must enter the name of your POP3 host machine (ie mail.example.com).", "txtpop3host"},
        {"me@example.com", QT_TR_NOOP("pop.exämple.com"), "",
         "You must enter the name of your POP3 account on POP.EXÄMPLE.COM.", "txtpop3acctname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto& p = mail_page();
        ASSERT_TRUE(show_and_activate(&p));
        p.Option1->setChecked(true);
        p.emailname->setText(c.address);
        p.txtpop3host->setText(QString::fromUtf8(c.host));
        p.txtpop3acctname->setText(c.account);
        MessageBoxScript boxes;
        boxes.expect(QString::fromUtf8(c.message));
        click(p.nextbutton);
        EXPECT_TRUE(boxes.done());
        // A disabled or hidden box cannot hold the focus, so the state of emailname is printed
        // when the check fails.
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus)
            << p.emailname->isEnabled() << p.emailname->isVisible();
        forms::unload_all();
    }

    auto& p = mail_page();
    // Microsoft Exchange would demand profile and IVR names; both stay empty here, so reaching
    // velk4 shows that Option1 skips the dial-up checks. choose() also checks Option2, so Option1
    // has to be set after it.
    choose(p, "Microsoft Exchange"); // a package chosen before does not count
    p.Option1->setChecked(true);
    p.emailname->setText("me@example.com");
    p.txtpop3host->setText("pop.example.com");
    p.txtpop3acctname->setText("me");
    ModalScript modals;
    modals.expect("velk4");
    click(p.nextbutton);
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(stored("emailserviceid"), "3");
    EXPECT_EQ(stored("pop3address"), "me@example.com");
    EXPECT_EQ(stored("pop3username"), "me");
    EXPECT_EQ(stored("SMTPhostname"), ""); // no check for the SMTP server
    EXPECT_EQ(plain().count("people"), 0);
}
