/*
 * Tests the support window and the request form behind it, down to the logsend row that a request
 * leaves. The fixture signs in as one of two users who share a name, stops the clock and gives the
 * sender known contact details, so that texts and times can be compared exactly. The form takes
 * its mode, fax or email, from User::support_mode, which must be set before it loads. Loaded forms
 * are kept by name, so loops that need a fresh one unload the last one first. A request counts as
 * sent when its message appears, its row is queued and the form is gone.
 */
#include "contacts/frmfaxtech.h"
#include "contacts/techsupportbox.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/installsettings.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

// The session runs as 013, so a lookup by name instead of ID could land on 012. Ann Admin exists
// but is given no email address, which the check of the person to notify relies on.
const std::vector<store::NewUser> users{{"Lee Jones", "012", "1234", true},
                                         {"Lee Jones", "013", "4321", false},
                                         {"Ann Admin", "050", "5555", false}};

class Support : public UserSessionTest {
  protected:
    Support() : UserSessionTest(users, "013", "Lee Jones") {}
    void SetUp() override {
        UserSessionTest::SetUp();
        User::edition = "velk";
        User::product_no = 100;
        // Stopping the clock at 14:00:00 makes the queued dates predictable, including the one set
        // five minutes back.
        appclock::set_now(QDateTime(QDate(2026, 7, 8), QTime(14, 0, 0)));
        // The namesake's row gets different values, so details read from the wrong row can be told
        // from the right ones.
        install->exec("update people set phone = '555-0012', company = 'Wrong Co' where id = "
                      "'012'");
        install->exec("update people set phone = '555-0013', ext = '7', emailname = 'lee', "
                      "fax = '555-0113', company = 'Acme' where id = '013'");
    }
    void TearDown() override {
        // The set time is not held by the fixture, so it would carry over into later tests if it
        // were not lifted here.
        appclock::set_now(std::nullopt);
        UserSessionTest::TearDown();
    }
    // The request form in a mode, loaded as the support window's buttons load it.
    frmfaxtech& form(const char* mode) {
        // Comes before loading because the form already chooses its title, buttons and checks by
        // the mode while it loads.
        User::support_mode = mode;
        return forms::form<frmfaxtech>();
    }
    // The semicolon and quotes would break a statement that had the text pasted into it, so each
    // test that sends this description also checks that it is stored unharmed.
    void fill(frmfaxtech& f) { f.txtdescription->setPlainText("It stopped; 'why'?"); }
    // A column name cannot be a bound value, so it is put into the statement text. "<null>" keeps
    // a missing value apart from an empty string. No row is singled out, so this suits tests that
    // queue exactly one.
    QString queued(const char* field) const {
        const QVariant v = install->scalar(QString("select %1 from logsend").arg(field));
        return v.isValid() ? v.toString() : "<null>";
    }
    int rows() const { return install->count("select * from logsend"); }
};

} // namespace

TEST_F(Support, TheWindowOffersEmailToSupervisorsOnly) {
    struct Case {
        bool supervisor;
        const char* fax_label;
        const char* email_label;
    };
    // Without supervisor rights both labels fall back to the bare phone number, and the email
    // button is disabled.
    const Case cases[] = {{true, "FAX  555-555-0142", "Email  support@example.org"},
                          {false, "555-555-0142", "555-555-0142"}};
    for (const Case& c : cases) {
        User::cur_supervisor = c.supervisor;
        techsupportbox& w = forms::form<techsupportbox>();
        EXPECT_EQ(w.SSCommand2->isEnabled(), c.supervisor);
        EXPECT_EQ(w.Label3->text(), c.fax_label);
        EXPECT_EQ(w.Label2->text(), c.email_label);
        // With no close button in the title bar, the window has to be left through its own
        // controls or keys.
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        // A window still loaded would keep the labels of the previous case, so it is dropped
        // before the flag changes.
        forms::unload("techsupportbox");
    }
}

TEST_F(Support, TheIntroductionFollowsTheProduct) {
    struct Case {
        int product;
        const char* starts;
    };
    // 300 and 310 send the user to a local administrator under the product's own name, while 500
    // gets the general wording.
    const Case cases[] = {{300, "The following options are available to contact your local "
                                "Notavo! administrator"},
                          {310, "The following options are available to contact your local "
                                "Talkpath administrator"},
                          {500, "The following options are available for contacting"}};
    for (const Case& c : cases) {
        User::product_no = c.product;
        techsupportbox& w = forms::form<techsupportbox>();
        EXPECT_TRUE(w.Label5->text().startsWith(c.starts)) << c.product;
        forms::unload("techsupportbox");
    }
}

TEST_F(Support, EnterClosesTheWindowAndEscapeDoesNothing) {
    techsupportbox& w = forms::form<techsupportbox>();
    ASSERT_TRUE(show_and_activate(&w));
    // Escape closes a QDialog by default, so staying loaded is behaviour the window has to
    // provide. Return is tried last, because w must not be used once the window has been unloaded.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(forms::is_loaded("techsupportbox"));
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(forms::is_loaded("techsupportbox"));
}

TEST_F(Support, TheButtonsOpenTheFormInTheirMode) {
    // The email button is disabled for anyone else, and clicking it would then open nothing.
    User::cur_supervisor = true;
    techsupportbox& w = forms::form<techsupportbox>();
    ModalScript modals;
    // Both visits are announced before the first click, in click order. They carry the same form
    // name, so only the order ties each title to its button.
    modals.expect("frmfaxtech", [](QWidget* f) {
        EXPECT_EQ(static_cast<frmfaxtech*>(f)->lbltitle->text(), "FAX support hotline");
    });
    modals.expect("frmfaxtech", [](QWidget* f) {
        EXPECT_EQ(static_cast<frmfaxtech*>(f)->lbltitle->text(), "Email support hotline");
    });
    click(w.SSCommand1);
    click(w.SSCommand2);
    EXPECT_EQ(User::support_mode, "email");
}

TEST_F(Support, TheFormIsFilledFromTheSendersOwnRow) {
    frmfaxtech& f = form("fax");
    EXPECT_EQ(f.txtname->text(), "Lee Jones");
    EXPECT_TRUE(f.txtname->isReadOnly());
    EXPECT_EQ(f.txtphone->text(), "555-0013"); // the row of id 013, not the other Lee Jones
    EXPECT_EQ(f.txtextension->text(), "7");
    EXPECT_EQ(f.txtemail->text(), "lee");
    EXPECT_EQ(f.txtfax->text(), "555-0113");
    EXPECT_EQ(f.txtcompany->text(), "Acme");
    EXPECT_EQ(f.txtfaxnumber->text(), "1-555-555-0142");
    // isVisibleTo tells whether the button would appear along with the form, so the answer holds
    // even while the form itself is not on screen.
    EXPECT_TRUE(f.faxsend->isVisibleTo(&f));
    EXPECT_FALSE(f.emailsend->isVisibleTo(&f));
    EXPECT_EQ(f.Label1->text(), "Description of problem :");
    // The second subject turns the request into a suggestion, and the label over the text has to
    // follow at once.
    f.combosubject->setCurrentIndex(1);
    EXPECT_EQ(f.Label1->text(), "Suggestion :");
}

TEST_F(Support, OutsideVelkThePersonToNotifyIsChecked) {
    struct Case {
        const char* edition;
        const char* person;
        const char* mode;
        const char* message; // null: none
        bool email_usable;
    };
    // ID 999 belongs to no user, which qira reports in both modes, though only email becomes
    // unusable. ID 050 is Ann Admin, who exists without an address, so dornet complains for email
    // and stays silent for fax. Velk accepts even 999, because it does not check the person.
    const Case cases[] = {
        {"qira", "999", "fax", "has not been set up to notify anyone", true},
        {"qira", "999", "email", "has not been set up to notify anyone", false},
        {"dornet", "050", "email", "does not contain the valid email address", false},
        {"dornet", "050", "fax", nullptr, true},
        {"velk", "999", "email", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition) + " " + c.mode);
        User::edition = c.edition;
        install->exec("update system set alertidname = ?", {QString(c.person)});
        MessageBoxScript boxes;
        // The complaint comes up while the form loads, so it has to be expected before form() is
        // called.
        if (c.message) boxes.expect(c.message);
        frmfaxtech& f = form(c.mode);
        if (QString(c.mode) == "email") {
            EXPECT_EQ(f.emailsend->isEnabled(), c.email_usable);
        }
        if (QString(c.mode) == "fax") {
            EXPECT_TRUE(f.faxsend->isEnabled());
        }
        // The next case needs a form that runs the load checks again for its own edition and mode.
        forms::unload("frmfaxtech");
    }
}

TEST_F(Support, EachCheckRefusesInTurn) {
    frmfaxtech& f = form("fax");
    struct Step {
        std::function<void()> before;
        const char* message;
    };
    // The steps build on one form: each mends what the last one broke and exposes the next check.
    // The description is empty from the start, yet its message comes last, which proves the order.
    // Phone and email are cleared together because either one is enough, as the last step shows by
    // filling in only the email.
    const Step steps[] = {
        {[&] { f.txtname->clear(); }, "You must enter your name in the FROM: field."},
        {[&] {
             f.txtname->setText("Lee Jones");
             f.combosubject->setCurrentIndex(-1);
         },
         "You must enter a subject for your message in the SUBJECT field."},
        {[&] {
             f.combosubject->setCurrentIndex(0);
             f.txtphone->clear();
             f.txtemail->clear();
         },
         "You must enter a phone number or an email address."},
        {[&] { f.txtemail->setText("lee@example.org"); },
         "You must enter a description of your problem or suggestion."},
    };
    for (const Step& s : steps) {
        s.before();
        MessageBoxScript boxes;
        boxes.expect(s.message);
        click(f.faxsend);
    }
    EXPECT_EQ(f.focusWidget(), f.txtdescription);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Support, AFaxRequestQueuesTheNumberShown) {
    frmfaxtech& f = form("fax");
    fill(f);
    f.txtfaxnumber->clear(); // an empty box gets the long-distance form
    {
        MessageBoxScript boxes;
        boxes.expect("Message sent successfully!");
        click(f.faxsend);
    }
    // A successful send unloads the form, so f must not be touched from here on and the rest is
    // read from the database.
    EXPECT_FALSE(forms::is_loaded("frmfaxtech"));
    EXPECT_EQ(queued("logtype"), "200");
    EXPECT_EQ(queued("faxnumber"), "1-555-555-0142");
    EXPECT_EQ(queued("emailrecipient"), "Notavo Support");
    EXPECT_EQ(queued("emailsender"), "Lee Jones");
    EXPECT_EQ(queued("emailsubject"), "Technical Support");
    // The details are joined into one text. The form adds a full stop after the description, so
    // "'why'?" becomes "'why'?." before the blanks and COMPANY.
    EXPECT_EQ(queued("msgtosend"), "DESCRIPTION : It stopped; 'why'?.     COMPANY : Acme PHONE : "
                                   "555-0013 EXT : 7 FAX : 555-0113  Email : lee");
    EXPECT_EQ(queued("logdate"), "2026-07-08 14:00:00");
    EXPECT_EQ(queued("emaildatereceived"), "2026-07-08 14:00:00");
    // A fax request leaves editdate empty and keeps the current time as its received date, unlike
    // an email request, which sets both five minutes back.
    EXPECT_EQ(queued("editdate"), "<null>");
    EXPECT_EQ(queued("peopleid"), "<null>");
}

TEST_F(Support, TheSameAreaCodeAsksForTheNumberFirst) {
    // Matches the area code of the support number, so the long-distance form with its leading 1
    // may be wrong and the user is asked first.
    User::sys_fax_area = 555;
    frmfaxtech& f = form("fax");
    fill(f);
    {
        MessageBoxScript boxes;
        boxes.expect("Since you are located in the same area code", QMessageBox::No);
        click(f.faxsend);
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(f.focusWidget(), f.txtfaxnumber);
    // Answering No queued nothing and led to this field. The number typed now is the one that the
    // second question repeats and the queue receives, without an area code being added.
    f.txtfaxnumber->setText("555-0142");
    {
        MessageBoxScript boxes;
        boxes.expect("send a fax to Corvale:   555-0142", QMessageBox::Yes);
        boxes.expect("Message sent successfully!");
        click(f.faxsend);
    }
    EXPECT_EQ(queued("faxnumber"), "555-0142");
}

TEST_F(Support, NoFaxNumberAnywhereIsRefused) {
    // The support number comes from this file. With it gone before the form loads, there is
    // nothing to show in the box and nothing to fall back on when the box is empty.
    QFile::remove(install_settings_path());
    frmfaxtech& f = form("fax");
    fill(f);
    EXPECT_EQ(f.txtfaxnumber->text(), "");
    MessageBoxScript boxes;
    boxes.expect("You must enter a fax machine phone number.");
    click(f.faxsend);
    EXPECT_EQ(f.focusWidget(), f.txtfaxnumber);
    EXPECT_EQ(rows(), 0);
}

TEST_F(Support, AnEmailRequestGoesToTheSuggestionMailbox) {
    frmfaxtech& f = form("email");
    fill(f);
    // The second subject is the suggestion, which decides both the mailbox and the subject line of
    // the queued row.
    f.combosubject->setCurrentIndex(1);
    {
        MessageBoxScript boxes;
        boxes.expect("Your message has been submitted.");
        click(f.emailsend);
    }
    EXPECT_EQ(queued("logtype"), "300");
    EXPECT_EQ(queued("emailrecipient"), "ideas@example.org");
    EXPECT_EQ(queued("emailsubject"), "Suggestion for Notavo!");
    // The clock stands at 14:00:00, so both dates come out five minutes earlier, at 13:55:00.
    EXPECT_EQ(queued("emaildatereceived"), "2026-07-08 13:55:00");
    EXPECT_EQ(queued("editdate"), "2026-07-08 13:55:00");
    EXPECT_EQ(queued("faxnumber"), "<null>");
}

TEST_F(Support, WithoutASuggestionMailboxNoEmailRequestGoesOut) {
    // The mailbox address is read from the same file as the fax number, so the email button is
    // already disabled when the form loads.
    QFile::remove(install_settings_path());
    frmfaxtech& f = form("email");
    EXPECT_FALSE(f.emailsend->isEnabled());
}

TEST_F(Support, AFailedAppendQueuesNothingAndKeepsTheForm) {
    // The trigger aborts the insert inside the database, after the form's own checks have passed,
    // so the test reaches the error path of the send.
    install->exec("create trigger refuse before insert on logsend begin "
                  "select raise(abort, 'refused'); end");
    frmfaxtech& f = form("email");
    fill(f);
    {
        MessageBoxScript boxes;
        boxes.expect("Error sending message:  error #");
        click(f.emailsend);
    }
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(forms::is_loaded("frmfaxtech"));
    EXPECT_EQ(f.txtdescription->toPlainText(), "It stopped; 'why'?");
    // SQLite counts trailing blanks when it compares text, so the blank at the end of the
    // handler's name is needed for a match.
    EXPECT_EQ(
        install->count("select * from zError where errFunction = 'frmfaxtech_emailsend_click '"),
        1);
}
