#include "admin/frmperson.h"
#include "personal/setup.h"
#include "platform/forms.h"
#include "platform/pinseal.h"
#include "platform/profile.h"
#include "platform/toolbar.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/frmchoose.h"
#include "startup/titlebox.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

const QString not_valid_name = "That user name is not valid.  Please enter a valid user name.";
const QString not_valid_pin = "That password is not valid.  Please enter the correct password.";
const QString too_many = "You have exceeded the maximum number of errors.";

// Chris Lake exists twice, with 205 stored ahead of 021, so a choice by row order and one by id
// order give different people. The last user has no PIN at all.
const std::vector<store::NewUser> users{
    {"Pat Smith", "101", "1234", true},          {"Lee Jones", "102", "5678", false},
    {"Sam O'Hara \"Jr\"", "103", "4321", false}, {"Chris Lake", "205", "1111", false},
    {"Chris Lake", "021", "2222", false},        {"No Pin", "104", "", false},
};

// A missing key reads as empty text, the same as a key that was cleared.
QString ini(const QString& key) {
    return profile::GetPrivateProfileString("User Info", key, "", "notavo.ini");
}

// Stops a successful login from asking about the Personal Setup Wizard, a box that tests on other
// subjects do not script. The value must be exactly "False".
void workstation_seen_wizard() {
    profile::WritePrivateProfileString("User Info", "firsttime", "False", "notavo.ini");
}

} // namespace

class LoginTest : public SessionTest {
  protected:
    // Loads the form if it is not loaded, so a call after unload_all() gives a freshly filled
    // window.
    titlebox& box() { return forms::form<titlebox>(); }
    // Sets the tick every time, so a remembered login from an earlier step is not carried on by
    // accident.
    void login(const QString& name, const QString& pin, bool remember = false) {
        auto& b = box();
        b.username->setText(name);
        b.password->setText(pin);
        b.remlogin->setChecked(remember);
        click(b.okbutton);
    }
    // Asks whether the forms are loaded instead of fetching them, because fetching would load them
    // and spoil the answer.
    bool logged_in() { return !forms::loaded<titlebox>() && forms::loaded<setup>(); }
};

TEST_F(LoginTest, EmptyBoxesAreRefusedAndNotCounted) {
    TempInstall install(100, users);
    // The third counted error ends the program, so four rounds would not get through if empty
    // boxes counted.
    for (int i = 0; i < 4; ++i) {
        MessageBoxScript boxes;
        boxes.expect("You must enter your name and password!");
        login("", "");
    }
    EXPECT_EQ(User::bad_name_count, 0);
    EXPECT_TRUE(forms::loaded<titlebox>());
}

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using LoginOnBothEngines = testsupport::OnBothEngines<LoginTest>;
INSTANTIATE_TEST_SUITE_P(BothEngines, LoginOnBothEngines, ::testing::ValuesIn(testsupport::both_engines),
                         testsupport::engine_name);

TEST_P(LoginOnBothEngines, GoodLoginOpensTheMainWindow) {
    TempInstall install(100, users);
    workstation_seen_wizard();
    login("lee JONES", "5678");
    ASSERT_TRUE(logged_in());
    auto& main = forms::form<setup>();
    EXPECT_EQ(User::cur_user_id, "102");
    EXPECT_EQ(User::cur_user_name, "lee JONES");
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.tmrmain->isActive());
    EXPECT_EQ(main.usertab->currentIndex(), 0);
    EXPECT_EQ(main.windowTitle(), "otavo!");
}

TEST_F(LoginTest, KeepsTheIdAsStoredText) {
    TempInstall install(100, users);
    workstation_seen_wizard();
    ModalScript modals;
    modals.expect("frmchoose", [](QWidget* w) {
        auto* chooser = static_cast<frmchoose*>(w);
        chooser->id->setText("021");
        click(chooser->Command1);
    });
    login("Chris Lake", "2222");
    EXPECT_TRUE(logged_in());
    // Read as a number the id would be 21 and match nobody.
    EXPECT_EQ(User::cur_user_id, "021");
}

TEST_F(LoginTest, NameWithQuotesIsPlainText) {
    TempInstall install(100, users);
    workstation_seen_wizard();
    // Both kinds of quote are in the name, so it would break a query that was put together as
    // text.
    login("sam o'hara \"jr\"", "4321");
    EXPECT_TRUE(logged_in());
    EXPECT_EQ(User::cur_user_id, "103");
}

TEST_F(LoginTest, UnknownNamesAndWrongPinsAreCountedApart) {
    TempInstall install(100, users);
    MessageBoxScript boxes;
    // Two errors of each kind make four in all, yet the program stays open: the limit applies to
    // each count separately.
    boxes.expect(not_valid_name).expect(not_valid_pin).expect(not_valid_name).expect(not_valid_pin);
    login("Nobody", "");
    EXPECT_EQ(box().username->text(), "Nobody"); // name and PIN stay
    login("Pat Smith", "9999");
    EXPECT_EQ(box().password->text(), ""); // the PIN box is emptied
    EXPECT_EQ(box().username->text(), "Pat Smith");
    // SQL typed as a name is looked up like any other text, matches nobody and counts as an
    // unknown name.
    login("x' or '1'='1", "1234");
    login("Lee Jones", "1234");
    EXPECT_EQ(User::bad_name_count, 2);
    EXPECT_EQ(User::bad_pin_count, 2);
    EXPECT_TRUE(forms::loaded<titlebox>());
    EXPECT_TRUE(boxes.done());

    MessageBoxScript last;
    // The third wrong PIN brings only the limit message, not the usual one before it.
    last.expect(too_many);
    login("Pat Smith", "0000");
    EXPECT_TRUE(program::ending());
    EXPECT_FALSE(forms::loaded<titlebox>());
    // Logins that fail must leave no settings on the workstation.
    EXPECT_FALSE(QFile::exists(settings_file()));
}

TEST_F(LoginTest, ThirdUnknownNameEndsTheProgram) {
    TempInstall install(100, users);
    MessageBoxScript boxes;
    boxes.expect(not_valid_name).expect(not_valid_name).expect(too_many);
    login("a", "");
    login("b", "1");
    // Two unknown names are still within the limit; the third ends the program.
    EXPECT_FALSE(program::ending());
    login("c", "");
    EXPECT_TRUE(program::ending());
}

TEST_F(LoginTest, EmptyStoredPinNeverMatches) {
    TempInstall install(100, users);
    MessageBoxScript boxes;
    boxes.expect(not_valid_pin).expect(not_valid_pin);
    // With a name typed, an empty PIN gets past the check for empty boxes and is compared. It
    // equals the stored empty PIN and must still be refused.
    login("No Pin", "");
    login("No Pin", "1");
    EXPECT_FALSE(logged_in());
}

TEST_F(LoginTest, SupervisorBootstrap) {
    {
        // With a supervisor on file, the reserved name is turned away with that person's name. It
        // is not counted as an unknown name, and the name box is emptied.
        TempInstall install(100, users);
        MessageBoxScript boxes;
        boxes.expect("You may not log in as SUPERVISOR.  \n\nPat Smith is the supervisor for "
                     "this installation of Notavo!");
        login("supervisor", "");
        EXPECT_EQ(boxes.shown().at(0).title, "Invalid Login");
        EXPECT_EQ(box().username->text(), "");
        EXPECT_EQ(User::bad_name_count, 0);
        EXPECT_EQ(User::cur_user_name, "supervisor");
        // The window belongs to this installation and has to go before the next block creates
        // another.
        forms::unload_all();
    }
    {
        // Nobody is a supervisor here, so the reserved name opens the admin form to enter one.
        // That is not a login: the main window stays unloaded.
        TempInstall install(300, {{"Lee Jones", "102", "5678", false}});
        MessageBoxScript boxes;
        boxes.expect("Please take a moment to enter information about the person who will be "
                     "the Notavo! supervisor.");
        ModalScript modals;
        modals.expect("admin");
        login("Supervisor", "");
        EXPECT_TRUE(modals.done());
        EXPECT_FALSE(logged_in());
        EXPECT_EQ(User::cur_user_name, "Supervisor");
        forms::unload_all();
    }
    {
        // In Qira the name is an ordinary one.
        TempInstall install(500, users);
        MessageBoxScript boxes;
        boxes.expect(not_valid_name);
        login("SUPERVISOR", "1234");
        EXPECT_EQ(User::bad_name_count, 1);
    }
}

TEST_F(LoginTest, AnyNonZeroSupervisorFlagIsASupervisor) {
    TempInstall install(100,
                        {{"Lee Jones", "102", "5678", false}, {"Pat Smith", "101", "1234", false}});
    // Writes the number directly, since the fixture's user list can only say true or false.
    install.exec("update people set supervisor = 1 where id = '101'");
    MessageBoxScript boxes;
    boxes.expect("You may not log in as SUPERVISOR.  \n\nPat Smith is the supervisor for this "
                 "installation of Notavo!");
    login("SUPERVISOR", ""); // no invitation, no Administrator Utility
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(box().username->text(), "");
}

TEST_F(LoginTest, SupervisorCheckFailsClosed) {
    TempInstall install(100, {{"Lee Jones", "102", "5678", false}});
    // Without the column the question whether a supervisor exists has no answer. Taking the error
    // for "none" would open the admin form to anyone, so the login must stop with a message.
    install.exec("alter table people drop column supervisor");
    MessageBoxScript boxes;
    boxes.expect("The login could not be checked");
    login("SUPERVISOR", ""); // the strict hooks fail on any other message box or modal form
    EXPECT_TRUE(boxes.done());
    EXPECT_FALSE(logged_in());
    // At least one row, as more than one step of the click may fail and be logged.
    EXPECT_GE(
        install.count("select * from zError where errFunction = ?", {"titlebox_okbutton_click "}),
        1);
}

TEST_F(LoginTest, GuestInQiraOpensTheFirstTimeUserForm) {
    TempInstall install(500, users);
    MessageBoxScript boxes;
    boxes.expect("As a first time user, you must first enter some basic information about "
                 "yourself in order to use Notavo!");
    ModalScript modals;
    // The newcomer thinks better of it.
    modals.expect("frmperson", [](QWidget* w) { static_cast<frmperson*>(w)->Command2_Click(); });
    login("guest", "");
    EXPECT_EQ(boxes.shown().at(0).title, "Notavo! First Time User");
    EXPECT_TRUE(modals.done());
    // Backing out of the form leads back to the login window.
    EXPECT_TRUE(forms::loaded<titlebox>());
    EXPECT_EQ(User::cur_user_name, "guest");
}

TEST_F(LoginTest, GuestOutsideQiraIsAnOrdinaryName) {
    TempInstall install(300, users);
    MessageBoxScript boxes;
    boxes.expect(not_valid_name);
    login("GUEST", "");
}

TEST_F(LoginTest, SharedNameGoesThroughTheChooser) {
    TempInstall install(100, users);
    workstation_seen_wizard();
    MessageBoxScript boxes;
    boxes.expect("That ID does not exist.");
    ModalScript modals;
    modals.expect("frmchoose", [](QWidget* w) {
        auto* chooser = static_cast<frmchoose*>(w);
        EXPECT_EQ(chooser->Label1->text(), "There is more than one person on this installation "
                                           "of Notavo! with the name you have entered.");
        // Id 101 exists but belongs to Pat Smith. The chooser accepts only an id of someone with
        // the typed name, so it shows the message and stays open.
        chooser->id->setText("101"); // another user's ID
        click(chooser->Command1);
        EXPECT_FALSE(chooser->result() == QDialog::Accepted);
        chooser->id->setText("205");
        click(chooser->Command1);
    });
    login("chris lake", "1111");
    EXPECT_TRUE(logged_in());
    // The PIN is then checked against the chosen person: 1111 belongs to 205, not to 021.
    EXPECT_EQ(User::cur_user_id, "205");
}

TEST_F(LoginTest, ChooserClosedTakesTheLowestIdInTextOrder) {
    TempInstall install(100, users);
    MessageBoxScript boxes;
    boxes.expect(not_valid_pin);
    ModalScript modals;
    modals.expect("frmchoose", [](QWidget* w) { w->close(); });
    login("Chris Lake", "1111"); // 205's PIN, but "021" sorts first
    // The id is already set although the login fails at the PIN, so cur_user_id alone does not
    // prove that anyone is logged in.
    EXPECT_EQ(User::cur_user_id, "021");
    EXPECT_FALSE(logged_in());
}

TEST_F(LoginTest, RemembersTheLoginSealed) {
    TempInstall install(100, users);
    workstation_seen_wizard();
    login("Pat Smith", "1234", true);
    ASSERT_TRUE(logged_in());
    EXPECT_EQ(ini("remember"), "true");
    EXPECT_EQ(ini("username"), "Pat Smith");
    QFile file(settings_file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The PIN must not be readable anywhere in the file, whatever key it might be under.
    EXPECT_FALSE(file.readAll().contains("1234"));
    EXPECT_EQ(pinseal::open(ini("password")).value_or(""), "1234");

    // The next start fills the boxes from it.
    forms::unload_all();
    // A newly loaded form reads the settings file, as a restart would.
    auto& again = box();
    EXPECT_EQ(again.username->text(), "Pat Smith");
    EXPECT_EQ(again.password->text(), "1234");
    EXPECT_TRUE(again.remlogin->isChecked());

    // Unticked, the login is forgotten.
    again.remlogin->setChecked(false);
    // The boxes are still filled, so this logs in once more, and that login clears the stored name
    // and PIN.
    click(again.okbutton);
    EXPECT_EQ(ini("remember"), "false");
    EXPECT_EQ(ini("username"), "");
    EXPECT_EQ(ini("password"), "");
}

TEST_F(LoginTest, RightsAreNarrowedByTheInstallation) {
    struct Case {
        const char* name;
        const char* system_update; // installation switches
        const char* people_update; // the user's own fields
        bool gets_fax, can_fax, gets_pager, can_page, can_call, can_email;
    };
    // A right needs both the installation's switch and the user's: sysgofax = 0 stops receiving
    // and sending although the user's own fields allow them. Null does not act alike everywhere:
    // with faxsendenable or callsendenable null, sending stays allowed, but with pagerenable null
    // gets_pager is false.
    const std::vector<Case> cases{
        {"all on", "", "", true, true, true, true, true, true},
        {"fax off at the installation", "sysgofax = 0", "", false, false, true, true, true, true},
        {"user may not send faxes", "", "faxsendenable = 0, faxenable = -1", true, false, true,
         true, true, true},
        {"pager off", "sysgopager = 0", "", true, true, false, false, true, true},
        {"call and e-mail off for the user", "", "callsendenable = 0, emailsendenable = 0", true,
         true, true, true, false, false},
        // A field without a value keeps the installation's switch.
        {"null fields", "", "faxsendenable = null, pagerenable = null, callsendenable = null", true,
         true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::unload_all();
        // The rights are static, so those of the previous case would otherwise carry over.
        User::reset_all();
        TempInstall install(100, {{"Lee Jones", "102", "5678", false}});
        workstation_seen_wizard();
        // An empty string stands for no change, so the installation keeps its defaults.
        if (*c.system_update) install.exec(QString("update system set ") + c.system_update);
        if (*c.people_update) install.exec(QString("update people set ") + c.people_update);
        login("Lee Jones", "5678");
        ASSERT_TRUE(logged_in());
        EXPECT_EQ(User::gets_fax, c.gets_fax);
        EXPECT_EQ(User::can_send_fax, c.can_fax);
        EXPECT_EQ(User::gets_pager, c.gets_pager);
        EXPECT_EQ(User::can_send_page, c.can_page);
        EXPECT_EQ(User::can_send_call, c.can_call);
        EXPECT_EQ(User::can_send_email, c.can_email);
    }
}

TEST_F(LoginTest, ToolbarAndMenusFollowTheRights) {
    struct Case {
        const char* name;
        bool supervisor;
        int mail_system;
        bool may_send;
        bool admin, download, composer;
    };
    // The admin button follows the supervisor flag and the download button the mail system. The
    // last user loses fax, pager and e-mail sending but not calls, and the composer is still
    // hidden, so the right to call does not keep it.
    const std::vector<Case> cases{
        {"supervisor on internet mail", true, 3, true, true, false, true},
        {"user on a mailbox system", false, 1, true, false, true, true},
        {"user who may send nothing", false, 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::unload_all();
        User::reset_all();
        TempInstall install(100, {{"Lee Jones", "102", "5678", c.supervisor}});
        workstation_seen_wizard();
        install.exec("update people set emailserviceid = ?", {c.mail_system});
        if (!c.may_send)
            install.exec("update people set faxsendenable = 0, pagersendenable = 0, "
                         "emailsendenable = 0");
        login("Lee Jones", "5678");
        ASSERT_TRUE(logged_in());
        auto& main = forms::form<setup>();
        // The button and its menu entry are checked together, as both must follow the same right.
        EXPECT_EQ(main.Toolbar1->button(11)->isVisible(), c.admin);
        EXPECT_EQ(main.viewadmin->isEnabled(), c.admin);
        EXPECT_EQ(main.Toolbar1->button(15)->isVisible(), c.download);
        EXPECT_EQ(main.viewemail->isEnabled(), c.download);
        EXPECT_EQ(main.Toolbar1->button(3)->isVisible(), c.composer);
        EXPECT_EQ(User::cur_supervisor, c.supervisor);
        EXPECT_EQ(User::cur_email_service, c.mail_system);
    }
}

TEST_F(LoginTest, WizardIsOfferedOncePerWorkstation) {
    struct Case {
        const char* firsttime; // nullptr: no key
        bool asked;
        QMessageBox::StandardButton answer;
    };
    // Only the exact text "False" prevents the question; "false" in small letters still brings it
    // up.
    const std::vector<Case> cases{{nullptr, true, QMessageBox::No},
                                  {"True", true, QMessageBox::Yes},
                                  {"false", true, QMessageBox::No},
                                  {"False", false, QMessageBox::No}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firsttime ? c.firsttime : "missing");
        forms::unload_all();
        // Gives each case a workstation without settings, as the previous login has written
        // "False".
        QFile::remove(settings_file());
        TempInstall install(100, users);
        if (c.firsttime)
            profile::WritePrivateProfileString("User Info", "firsttime", c.firsttime, "notavo.ini");
        MessageBoxScript boxes;
        // In the case that must not ask, no box is scripted, so a question would fail the test.
        if (c.asked) boxes.expect("would you like to run the Personal Setup Wizard?", c.answer);
        login("Pat Smith", "1234");
        ASSERT_TRUE(logged_in());
        // The mark is set even when the answer was No, so the offer is not repeated.
        EXPECT_EQ(ini("firsttime"), "False");
        EXPECT_EQ(forms::is_loaded("wizard"), c.answer == QMessageBox::Yes);
    }
}

TEST_F(LoginTest, ClickOrFocusSelectsTheWholeBox) {
    TempInstall install(100, users);
    auto& b = box();
    // Focus events reach only an active window, so showing it is not enough.
    ASSERT_TRUE(show_and_activate(&b));
    EXPECT_EQ(QApplication::focusWidget(), b.username); // the name box takes the typing first
    b.username->setText("Pat Smith");
    b.password->setText("1234");
    // The password box goes first because the name box already has the focus; this way each click
    // also moves the focus.
    for (QLineEdit* field : {b.password, b.username}) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Clears any earlier selection, so only the click can have made the one checked below.
        field->deselect();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, 3));
        QCoreApplication::processEvents();
        EXPECT_EQ(field->selectedText(), field->text());
    }
    // Setting the focus on a box that already has it sends no event, so it is moved away before
    // the name box is tested.
    b.password->setFocus();
    b.password->deselect();
    b.username->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(b.username->selectedText(), "Pat Smith");
}

TEST_F(LoginTest, NamesMatchWithoutRegardToCaseBeyondAscii) {
    // SQLite's own case folding covers only ASCII letters, so "émile" finds "Émile" only if the
    // program compares the names itself.
    TempInstall install(100, {{"Émile Zola", "301", "1234", false},
                              {"Ärger Ost", "302", "1111", false},
                              {"ärger ost", "303", "2222", false}});
    workstation_seen_wizard();
    login("émile zola", "1234");
    EXPECT_TRUE(logged_in());
    EXPECT_EQ(User::cur_user_id, "301");
    EXPECT_EQ(User::bad_name_count, 0);
}

TEST_F(LoginTest, TheChooserTakesNamesBeyondAsciiAndAFixedSize) {
    TempInstall install(100,
                        {{"Ärger Ost", "302", "1111", false}, {"ärger ost", "303", "2222", false}});
    workstation_seen_wizard();
    ModalScript modals;
    modals.expect("frmchoose", [](QWidget* w) {
        auto* chooser = static_cast<frmchoose*>(w);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        EXPECT_EQ(chooser->minimumSize(), chooser->maximumSize());
        chooser->id->setText("303");
        click(chooser->Command1);
    });
    // The capitals match both stored spellings, so the name counts as shared and the chooser
    // opens.
    login("ÄRGER OST", "2222");
    EXPECT_TRUE(modals.done());
    EXPECT_TRUE(logged_in());
    EXPECT_EQ(User::cur_user_id, "303");
}

TEST_F(LoginTest, ALoginStepThatCannotReadTheDataFileSaysSoAndLetsNobodyIn) {
    struct Case {
        const char* what;
        std::function<void(TempInstall&)> damage;
    };
    const std::vector<Case> cases{
        {"people lacks the PIN column",
         [](TempInstall& i) { i.exec("alter table people drop column password"); }},
        {"the people pages are damaged",
         [](TempInstall& i) {
             const qint64 page_size = i.scalar("pragma page_size").toLongLong();
             // The root page is where SQLite starts every read of the table.
             const qint64 root = i.scalar("select rootpage from sqlite_master where name = "
                                          "'people'")
                                     .toLongLong();
             // Moves everything from the write-ahead log into the data file and empties the log.
             // Otherwise SQLite could take the page from the log and never see the damage.
             i.exec("pragma wal_checkpoint(truncate)");
             QFile f(i.data_path());
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // SQLite numbers pages from 1: with pages of 4096 bytes, root page 3 starts at byte
             // 8192.
             f.seek((root - 1) * page_size);
             f.write(QByteArray(page_size, '\xA5'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::unload_all();
        // Closes the connection to the previous case's data file, so the login cannot go on using
        // it.
        basCommon::app_db.reset();
        TempInstall install(100, users);
        c.damage(install);
        workstation_seen_wizard();
        // Loads the window before the message is scripted, so the expected box has to come from
        // the login itself.
        box();
        MessageBoxScript boxes;
        boxes.expect("The login could not be checked");
        login("Pat Smith", "1234");
        EXPECT_TRUE(boxes.done());
        EXPECT_FALSE(logged_in());
        EXPECT_TRUE(forms::loaded<titlebox>());
    }
}

TEST_F(LoginTest, ALoginThatCannotBeSealedIsNotRememberedAndTheUserIsTold) {
    TempInstall install(100, users);
    workstation_seen_wizard();
    // The key is a link, which is never followed: nothing can be sealed.
    QDir().mkpath(QFileInfo(pinseal::key_path()).path());
    // The folder had to be made first, since creating a link does not create the path to it.
    ASSERT_TRUE(QFile::link(install.data_path(), pinseal::key_path()));
    MessageBoxScript boxes;
    boxes.expect("could not be remembered");
    login("Pat Smith", "1234", true);
    EXPECT_TRUE(boxes.done());
    // Failing to remember the login does not fail the login.
    EXPECT_TRUE(logged_in());
    // The name is dropped along with the PIN, so the next start does not find half a login.
    EXPECT_EQ(ini("remember"), "false");
    EXPECT_EQ(ini("password"), "");
    EXPECT_EQ(ini("username"), "");
    // Removes the link itself, not the data file it points to. Left in place, it would keep later
    // tests from sealing a PIN.
    QFile::remove(pinseal::key_path());
}
