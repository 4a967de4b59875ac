/*
 * Drives the password dialog through its own widgets and checks what an OK leaves behind: the
 * message boxes shown, whether the form is still loaded, and the values in the people row. SetUp
 * builds a temporary installation with user 102, whose password is 5678, and points the User
 * globals and app_db at it. A test then arranges the row, fills the boxes, scripts the expected
 * messages and clicks pagerok. Text5, Text1 and Text2 take the old PIN and the new one twice;
 * Text6, Text3 and Text4 do the same for the email password.
 */
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/frmpassword.h"
#include "startup/helpdialog.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class PasswordTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        install = std::make_unique<TempInstall>(
            100, std::vector<store::NewUser>{{"Lee Jones", "102", "5678", false}});
        // The order matters: the path comes from install, and app_db is opened from that path.
        User::data_path = install->data_path();
        User::cur_user_id = "102";
        basCommon::app_db = Database::open(User::data_path);
    }
    void TearDown() override {
        // The base teardown runs while the installation still exists; resetting install first
        // would take the data away beneath it.
        SessionTest::TearDown();
        install.reset();
    }
    // Brings up a new form when none is loaded, so fetch the reference again after a close or
    // unload_all().
    frmpassword& dialog() { return forms::form<frmpassword>(); }
    // The column name is spliced into the SQL because a placeholder can bind a value but not a
    // name; pass literals only.
    QString stored(const char* field) {
        return install->scalar(QString("select %1 from people where id = '102'").arg(field))
            .toString();
    }
    // Asks without loading; going through dialog() would bring the form back and hide that it had
    // closed.
    bool open() { return forms::loaded<frmpassword>(); }
    std::unique_ptr<TempInstall> install;
};

TEST_F(PasswordTest, EveryBoxIsMaskedAndEmpty) {
    auto& d = dialog();
    for (auto* box : {d.Text1, d.Text2, d.Text3, d.Text4, d.Text5, d.Text6}) {
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(box->text().isEmpty());
        box->setText("12");
        EXPECT_EQ(box->displayText(), "**"); // each character shows as "*"
        box->clear();
    }
    EXPECT_EQ(d.Text1->maxLength(), 4);
    EXPECT_EQ(d.Label2->text(), "Notavo! password");
}

TEST_F(PasswordTest, OkWithEveryBoxEmptyClosesAndChangesNothing) {
    // With both email columns filled and the PIN already stored, nothing counts as missing, so
    // empty boxes mean no change is wanted.
    install->exec("update people set emailpwd = 'secret', pop3password = 'secret'");
    click(dialog().pagerok);
    EXPECT_FALSE(open());
    EXPECT_EQ(stored("password"), "5678");
}

TEST_F(PasswordTest, MissingPasswordsMustBeEntered) {
    // Only the PIN is missing here; the update further down turns this round and uses an empty
    // string, which counts as missing just like null.
    install->exec("update people set password = null, pop3password = 'x'");
    {
        MessageBoxScript boxes;
        boxes.expect("You must enter an Notavo! Password");
        click(dialog().pagerok);
        EXPECT_TRUE(open());
    }
    install->exec("update people set password = '5678', pop3password = ''");
    // The refused OK left the dialog loaded, so it is dropped and the second half starts with a
    // new one.
    forms::unload_all();
    MessageBoxScript boxes;
    boxes.expect("You must enter the password you are using for your email system.");
    click(dialog().pagerok);
    EXPECT_TRUE(open());
}

TEST_F(PasswordTest, PinMustBeOneToFourDigits) {
    install->exec("update people set pop3password = 'x'");
    // Several of these would pass a number conversion: "-12", "1.5", "1e3", "+1" and " 12". The
    // last entry is two full-width digits, which QChar::isDigit accepts, so the rule has to be
    // ASCII 0 to 9.
    for (const char* bad : {"12a", "-12", "1.5", " 12", "1e3", "+1", "１２"}) {
        SCOPED_TRACE(bad);
        auto& d = dialog();
        // The old PIN is right and the new ones agree, which leaves the digit rule as the one
        // reason to refuse.
        d.Text5->setText("5678");
        d.Text1->setText(bad);
        d.Text2->setText(bad);
        MessageBoxScript boxes;
        boxes.expect("The password must be a numeric only.");
        click(d.pagerok);
        EXPECT_TRUE(open());
        EXPECT_EQ(stored("password"), "5678");
    }
    // Called directly because Text1 holds four characters: setText("12345") would be cut to "1234"
    // and pass. Leading zeros are allowed.
    EXPECT_TRUE(valid_pin("0042"));
    EXPECT_FALSE(valid_pin("12345"));
}

TEST_F(PasswordTest, PinRefusals) {
    install->exec("update people set pop3password = 'x'");
    auto& d = dialog();
    {
        // A mismatch empties the two new boxes but keeps the correct old PIN, so the user retypes
        // only what was wrong.
        d.Text5->setText("5678");
        d.Text1->setText("1111");
        d.Text2->setText("1112");
        MessageBoxScript boxes;
        boxes.expect("Notavo passwords did not match; please try again");
        click(d.pagerok);
        EXPECT_EQ(boxes.shown().at(0).icon, QMessageBox::Warning);
        EXPECT_TRUE(d.Text1->text().isEmpty());
        EXPECT_TRUE(d.Text2->text().isEmpty());
        EXPECT_EQ(d.Text5->text(), "5678");
    }
    {
        // Now the new PINs agree and the old one is wrong, which empties all three boxes.
        d.Text5->setText("0000");
        d.Text1->setText("1111");
        d.Text2->setText("1111");
        MessageBoxScript boxes;
        boxes.expect("not correct");
        click(d.pagerok);
        EXPECT_TRUE(d.Text5->text().isEmpty());
        EXPECT_TRUE(d.Text1->text().isEmpty());
        EXPECT_TRUE(d.Text2->text().isEmpty());
    }
    EXPECT_TRUE(open());
    EXPECT_EQ(stored("password"), "5678");
}

TEST_F(PasswordTest, GoodPinChangeIsStoredAndTheEmailPartIgnored) {
    install->exec("update people set emailpwd = 'old', pop3password = 'old'");
    auto& d = dialog();
    d.Text5->setText("5678");
    d.Text1->setText("0042");
    d.Text2->setText("0042");
    // The email boxes hold a change that would be valid alone, since "old" matches the row. One OK
    // handles the PIN and stops there, so pop3password stays "old".
    d.Text6->setText("old");
    d.Text3->setText("new");
    d.Text4->setText("new");
    MessageBoxScript boxes;
    boxes.expect("Notavo! password successfully changed.");
    click(d.pagerok);
    EXPECT_FALSE(open());
    EXPECT_EQ(stored("password"), "0042");
    EXPECT_EQ(stored("pop3password"), "old");
}

TEST_F(PasswordTest, EmailPasswordIsComparedByMailSystemAndWrittenToBoth) {
    // Service 3 compares Text6 with pop3password and service 1 with emailpwd. For 3, "mapi" is
    // refused and "pop" accepted. The row is reset on each pass because a success writes "fresh"
    // to both columns.
    for (int service : {3, 1}) {
        SCOPED_TRACE(service);
        forms::unload_all();
        install->exec("update people set emailserviceid = ?, emailpwd = 'mapi', "
                      "pop3password = 'pop'",
                      {service});
        auto& d = dialog();
        d.Text6->setText(service == 3 ? "mapi" : "pop"); // the other system's password
        d.Text3->setText("fresh");
        d.Text4->setText("fresh");
        {
            MessageBoxScript boxes;
            boxes.expect("not correct");
            click(d.pagerok);
            EXPECT_TRUE(d.Text6->text().isEmpty() && d.Text3->text().isEmpty());
        }
        // The refusal emptied the boxes, so they are filled again before the second OK.
        d.Text6->setText(service == 3 ? "pop" : "mapi");
        d.Text3->setText("fresh");
        d.Text4->setText("fresh");
        MessageBoxScript boxes;
        boxes.expect("IMPORTANT NOTE ABOUT CHANGING YOUR EMAIL PASSWORD:")
            .expect("Email password successfully updates.");
        click(d.pagerok);
        EXPECT_FALSE(open());
        EXPECT_EQ(stored("emailpwd"), "fresh");
        EXPECT_EQ(stored("pop3password"), "fresh");
    }
}

TEST_F(PasswordTest, EmailOnlyLayoutLeavesThePinOut) {
    install->exec("update people set password = null, pop3password = null");
    // Must be set before the form loads: loading takes the flag over into email_only() and clears
    // it, so it holds for one opening.
    User::email_pwd_only = true;
    auto& d = dialog();
    EXPECT_FALSE(User::email_pwd_only);
    EXPECT_TRUE(d.email_only());
    // isHidden() reports an explicit hide, whereas isVisible() would also be false if just the
    // parent were not shown.
    EXPECT_TRUE(d.Frame2->isHidden());
    {
        MessageBoxScript boxes;
        boxes.expect("You must enter the password you are using for your email system.");
        click(d.pagerok);
    }
    {
        d.Text3->setText("abc");
        d.Text4->setText("abd");
        MessageBoxScript boxes;
        boxes.expect("Email passwords did not match; please try again");
        click(d.pagerok);
    }
    // Text6 stays empty throughout, since no email password is stored to compare it with.
    d.Text3->setText("abc");
    d.Text4->setText("abc");
    MessageBoxScript boxes;
    boxes.expect("IMPORTANT NOTE").expect("Email password successfully updates.");
    click(d.pagerok);
    EXPECT_FALSE(open());
    EXPECT_EQ(stored("pop3password"), "abc");

    // The next opening shows the full layout.
    EXPECT_FALSE(dialog().email_only());
}

TEST_F(PasswordTest, FailedStoreIsReportedAndNothingClaimed) {
    install->exec("update people set pop3password = 'x'");
    auto& d = dialog();
    d.Text5->setText("5678");
    d.Text1->setText("1111");
    d.Text2->setText("1111");
    // The data file refuses the store (as a row locked by the server would).
    install->exec("create trigger refuse before update on people begin "
                  "select raise(abort, 'refused'); end");
    // The trigger is created after the update above, which it would have refused too. This script
    // covers both clicks and lists one box, so the second OK is expected to close without another
    // message.
    MessageBoxScript boxes;
    boxes.expect("Nothing was changed");
    click(d.pagerok);
    EXPECT_TRUE(open());
    EXPECT_EQ(stored("password"), "5678");
    EXPECT_EQ(
        install->count("select * from zError where errFunction = ?", {"frmpassword_pagerok_click"}),
        1);
    // The log names the failure, never the password typed.
    EXPECT_EQ(install->count("select * from zError where errError like '%1111%'"), 0);
    // Told once, the user can leave: the next OK closes with nothing stored or claimed.
    click(d.pagerok);
    EXPECT_TRUE(boxes.done());
    EXPECT_FALSE(open());
    EXPECT_EQ(stored("password"), "5678");
}

TEST_F(PasswordTest, AUserRowThatCannotBeReadIsToldOnceThenOkOrEscapeLeaves) {
    for (bool by_escape : {false, true}) {
        SCOPED_TRACE(by_escape);
        forms::unload_all();
        // Set before dialog(), so the form works for a user with no row. stored() still reads 102,
        // which shows that no other row was touched.
        User::cur_user_id = "999"; // no such row
        auto& d = dialog();
        d.Text5->setText("5678");
        d.Text1->setText("1111");
        d.Text2->setText("1111");
        MessageBoxScript boxes;
        boxes.expect("The password could not be saved.");
        click(d.pagerok);
        // An ASSERT, because d is used again below and would refer to an unloaded form if the
        // first OK had closed it.
        ASSERT_TRUE(open());
        if (by_escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            click(d.pagerok);
        EXPECT_FALSE(open());
    }
    EXPECT_EQ(stored("password"), "5678");
}

TEST_F(PasswordTest, EachPartShowsItsPicture) {
    auto& d = dialog();
    for (QLabel* picture : {d.Image1, d.Image2}) {
        // Geometry is relative to the parent widget, so the check below proves that the picture is
        // not cut off by its frame.
        ASSERT_FALSE(picture->pixmap().isNull());
        EXPECT_TRUE(picture->parentWidget()->rect().contains(picture->geometry()));
    }
    // QPixmap has no comparison by content, so both are converted to QImage, which does.
    EXPECT_NE(d.Image1->pixmap().toImage(), d.Image2->pixmap().toImage());
}

// A plain QDialog closes on Escape, so both forms have to swallow the key. The password dialog
// gives way to it only after a failed save, as the test with user 999 shows.
TEST_F(PasswordTest, EscapeDoesNotCloseTheDialogs) {
    auto& d = dialog();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(open());

    auto& about = forms::form<helpdialog>();
    EXPECT_EQ(about.windowTitle(), "About Notavo!");
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(forms::loaded<helpdialog>());
    QTest::keyClick(about.Command1, Qt::Key_Return);
    EXPECT_FALSE(forms::loaded<helpdialog>());
}
