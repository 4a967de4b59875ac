/*
 * Exercises program start through the login box: loading it finds and opens the data file, asks
 * for a path when that fails, reads the installation row, fills in a remembered login and starts a
 * first-install flow when there are no users. A test builds its TempInstall first and scripts the
 * expected message boxes and modal forms before load_box(), since the whole sequence runs inside
 * that call. User, basCommon::app_db and the loaded forms outlive a single load, so tests that
 * load twice clear what must not carry over.
 */
#include "platform/error.h"
#include "platform/forms.h"
#include "platform/pinseal.h"
#include "platform/profile.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/dbasedir.h"
#include "startup/titlebox.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// With this user in the data file, start-up runs no first-install flow; the tests of those flows
// leave it out.
const std::vector<store::NewUser> one_user{{"Pat Smith", "101", "1234", true}};

// Drives the "Database not found" dialog: types a path (or none) and presses OK.
std::function<void(QWidget*)> answer_path(const QString& path) {
    // The path is captured by value because the returned function runs later, when the dialog
    // opens. The box must be empty at each showing, so a path refused before is not offered again.
    return [path](QWidget* w) {
        auto* dlg = static_cast<dbasedir*>(w);
        EXPECT_TRUE(dlg->Text1->text().isEmpty());
        dlg->Text1->setText(path);
        click(dlg->okbutton);
    };
}

QString ini_value(const QString& key) {
    return profile::GetPrivateProfileString("User Info", key, "", "notavo.ini");
}

// The box may close itself while loading, as it does for the wizard, so the reference may be used
// only where the box stays loaded.
titlebox& load_box() {
    return forms::form<titlebox>();
}

} // namespace

class StartupTest : public SessionTest {};

// A slash is added only where the folder does not end in one, so the root folder does not yield
// two.
TEST_F(StartupTest, JoinsFolderAndFileWithOneSlash) {
    EXPECT_EQ(join_folder("/", "notavo.mdb"), "/notavo.mdb");
    EXPECT_EQ(join_folder("/srv/notavo", "notavo.mdb"), "/srv/notavo/notavo.mdb");
    EXPECT_EQ(join_folder("/srv/notavo/", "data/notavo.mdb"), "/srv/notavo/data/notavo.mdb");
}

TEST_F(StartupTest, OpensTheFileInTheStartFolderFirst) {
    TempInstall install(100, one_user);
    // Both places now hold a data file, so the result shows which one is tried first.
    QFile::copy(install.data_path(), install.folder() + "/notavo.mdb");
    load_box();
    EXPECT_EQ(User::data_path, install.folder() + "/notavo.mdb");
    ASSERT_TRUE(basCommon::app_db);
    EXPECT_EQ(basCommon::app_db->path(), install.folder() + "/notavo.mdb");
}

TEST_F(StartupTest, OpensTheFileInDataWithoutAsking) {
    TempInstall install(100, one_user);
    auto& box = load_box();
    EXPECT_EQ(User::data_path, install.data_path());
    EXPECT_TRUE(basCommon::app_db);
    EXPECT_TRUE(forms::loaded<titlebox>());
    EXPECT_EQ(box.Label7->text(), "VELK");
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(User::first_install, 0);
    EXPECT_FALSE(QFile::exists(settings_file()));
}

TEST_F(StartupTest, AsksForThePathWhenTheFileIsInNeitherPlace) {
    // The installation built last provides the start folder, so this one has to be built before
    // install. The false passed to install leaves it without a data file.
    TempInstall elsewhere(100, one_user);
    TempInstall install(100, {}, false);
    ModalScript modals;
    modals.expect("dbasedir", [&](QWidget* w) {
        auto* dlg = static_cast<dbasedir*>(w);
        // product_no is still 0 on the first pass.
        EXPECT_EQ(dlg->windowTitle(), "Database not found");
        EXPECT_TRUE(dlg->Label1->text().startsWith("The database file (notavo.mdb) was not found"));
        EXPECT_EQ(User::data_path, install.data_path());
        // A fixed border: neither wider nor taller.
        EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
        EXPECT_EQ(dlg->minimumSize(), dlg->size());
        answer_path(elsewhere.data_path())(w);
    });
    load_box();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(User::data_path, elsewhere.data_path());
    EXPECT_TRUE(basCommon::app_db);
}

// One load asks three times. An empty box is refused inside the first dialog, which stays open,
// while a path that leads to no file ends the dialog and brings up a new one.
TEST_F(StartupTest, DialogRefusesAnEmptyPathAndComesBackForOneThatDoesNotExist) {
    TempInstall elsewhere(100, one_user);
    TempInstall install(100, {}, false);
    const QString typo = install.folder() + "/data/notavo-typo.mdb";
    const QString bad_folder = install.folder() + "/nowhere/notavo.mdb";
    MessageBoxScript boxes;
    boxes.expect("You must enter a database path!");
    ModalScript modals;
    modals
        .expect("dbasedir",
                [&](QWidget* w) {
                    auto* dlg = static_cast<dbasedir*>(w);
                    click(dlg->okbutton); // empty box: refused, dialog stays
                    EXPECT_TRUE(dlg->isVisible());
                    answer_path(typo)(w);
                })
        .expect("dbasedir", answer_path(bad_folder))
        .expect("dbasedir", answer_path(elsewhere.data_path()));
    load_box();
    EXPECT_TRUE(modals.done());
    EXPECT_TRUE(boxes.done());
    // SQLite creates a missing file when it opens a path with its default flags, so this makes
    // sure that a mistyped path has left no file behind.
    EXPECT_FALSE(QFile::exists(typo));
    EXPECT_FALSE(QFile::exists(bad_folder));
    EXPECT_EQ(User::data_path, elsewhere.data_path());
}

// Closing the window is no answer and brings the dialog back; the cancel button ends the program.
TEST_F(StartupTest, CloseBoxAsksAgainAndCancelEndsWritingNothing) {
    TempInstall install(100, {}, false);
    ModalScript modals;
    modals.expect("dbasedir", [](QWidget* w) { w->close(); }).expect("dbasedir", [](QWidget* w) {
        click(static_cast<dbasedir*>(w)->pagecancel);
    });
    load_box();
    EXPECT_TRUE(program::ending());
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(QFile::exists(settings_file()));
    EXPECT_FALSE(QFile::exists(install.data_path()));
}

TEST_F(StartupTest, BrowseFillsThePathBox) {
    TempInstall elsewhere(100, one_user);
    TempInstall install(100, {}, false);
    FileChooserScript chooser({elsewhere.data_path()});
    ModalScript modals;
    modals.expect("dbasedir", [&](QWidget* w) {
        auto* dlg = static_cast<dbasedir*>(w);
        // The chosen file only fills the box; the path is taken over with OK.
        click(dlg->Command1);
        EXPECT_EQ(dlg->Text1->text(), elsewhere.data_path());
        click(dlg->okbutton);
    });
    load_box();
    EXPECT_EQ(User::data_path, elsewhere.data_path());
}

TEST_F(StartupTest, FileThatIsNoDatabaseIsNamedAndAskedAgainWithoutFirstInstall) {
    TempInstall elsewhere(100, one_user);
    TempInstall install(100, {}, false);
    {
        // The inner block closes the file, and so flushes it, before start-up tries to open it.
        QFile junk(install.data_path());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    MessageBoxScript boxes;
    boxes.expect("could not be opened");
    ModalScript modals;
    modals.expect("dbasedir", answer_path(elsewhere.data_path()));
    load_box();
    EXPECT_TRUE(boxes.done());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.contains(install.data_path()));
    // A file that cannot be opened is not taken for a new installation, and the file opened in the
    // end has a user.
    EXPECT_EQ(User::first_install, 0);
    EXPECT_FALSE(QFile::exists(settings_file()));
}

TEST_F(StartupTest, ReadsTheInstallationRow) {
    TempInstall install(300, one_user);
    // Yes/No columns hold -1 for yes and 0 for no. The values alternate, so a flag filled from its
    // neighbour's column would show. The area code is stored as text and read as the number 212.
    install.exec("update system set sysgofax = 0, sysgopager = -1, sysgocallfwd = 0, "
                 "sysgoemailfwd = -1, sysgosch = 0, sysphonenumber = '555-0100', "
                 "sysfaxareacode = '212'");
    auto& box = load_box();
    EXPECT_EQ(User::product_no, 300);
    EXPECT_EQ(User::edition, "dornet");
    EXPECT_EQ(box.Label7->text(), "Dornet");
    EXPECT_FALSE(User::can_send_fax);
    EXPECT_TRUE(User::can_send_page);
    EXPECT_FALSE(User::can_send_call);
    EXPECT_TRUE(User::can_send_email);
    EXPECT_FALSE(User::sys_schedule);
    EXPECT_EQ(User::sys_phone, "555-0100");
    EXPECT_EQ(User::sys_fax_area, 212);
}

// A Null field or a missing row leaves the reset values standing: an empty phone number, no fax,
// and product 0, which runs as edition velk.
TEST_F(StartupTest, NullOrMissingInstallationFieldsKeepTheirValues) {
    {
        TempInstall install(500, one_user);
        install.exec("update system set sysphonenumber = null, sysgofax = null");
        load_box();
        EXPECT_EQ(User::product_no, 500);
        EXPECT_EQ(User::sys_phone, "");
        EXPECT_FALSE(User::can_send_fax);
        forms::unload_all();
    }
    // Product 500 from the first part would otherwise still stand where the second expects 0, and
    // the database of the first installation would still be open.
    User::reset_all();
    basCommon::app_db.reset();
    TempInstall install(500, one_user);
    install.exec("delete from system");
    auto& box = load_box();
    EXPECT_EQ(User::product_no, 0);
    EXPECT_EQ(User::edition, "velk");
    EXPECT_EQ(box.Label7->text(), "VELK");
    EXPECT_TRUE(forms::loaded<titlebox>());
}

TEST_F(StartupTest, PrefillsARememberedLogin) {
    TempInstall install(100, one_user);
    profile::WritePrivateProfileString("User Info", "remember", "true", "notavo.ini");
    profile::WritePrivateProfileString("User Info", "username", "Pat Smith", "notavo.ini");
    // The PIN lies sealed in the settings and is handled as text, which keeps its leading zeros.
    profile::WritePrivateProfileString("User Info", "password", pinseal::seal("0042"),
                                       "notavo.ini");
    User::install_user_name = "Someone Else"; // a remembered login wins over the hand-over
    User::install_user_pin = "9999";
    auto& box = load_box();
    EXPECT_EQ(box.username->text(), "Pat Smith");
    EXPECT_EQ(box.password->text(), "0042");
    EXPECT_TRUE(box.remlogin->isChecked());
    EXPECT_EQ(box.password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box.password->displayText(), "****");
}

TEST_F(StartupTest, PrefillCases) {
    struct Case {
        const char* name;
        QString remember, username, password, handed_name, handed_pin;
        QString want_name, want_pin;
        bool want_tick;
    };
    // A remember key ticks the box whatever its value, so even "false" does, and a handed-over
    // login ticks it too. A sealed PIN that does not open leaves the PIN box empty but keeps the
    // name.
    const std::vector<Case> cases{
        {"remember false, keys empty", "false", "", "", "", "", "", "", true},
        {"sealed PIN that does not open", "true", "Pat Smith", "garbage", "", "", "Pat Smith", "",
         true},
        {"wizard hand-over keeps the leading zero", "", "", "", "Pat Smith", "0123", "Pat Smith",
         "0123", true},
        {"nothing remembered", "", "", "", "", "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A box still loaded would keep the texts of the case before, and settings left behind
        // would be read as this case's, so both go first.
        forms::unload_all();
        QFile::remove(settings_file());
        TempInstall install(100, one_user);
        if (!c.remember.isEmpty()) {
            profile::WritePrivateProfileString("User Info", "remember", c.remember, "notavo.ini");
            profile::WritePrivateProfileString("User Info", "username", c.username, "notavo.ini");
            profile::WritePrivateProfileString("User Info", "password", c.password, "notavo.ini");
        }
        // Set in every case, even to empty text, so that no hand-over from the case before
        // remains.
        User::install_user_name = c.handed_name;
        User::install_user_pin = c.handed_pin;
        auto& box = load_box();
        EXPECT_EQ(box.username->text(), c.want_name);
        EXPECT_EQ(box.password->text(), c.want_pin);
        EXPECT_EQ(box.remlogin->isChecked(), c.want_tick);
    }
}

// Product 500 without users only gets a name filled in; no message box or modal form is scripted,
// so the strict hooks would fail on one.
TEST_F(StartupTest, QiraFirstInstallPutsGuestIntoTheNameBox) {
    TempInstall install(500);
    auto& box = load_box();
    EXPECT_EQ(box.username->text(), "GUEST");
    EXPECT_EQ(User::first_install, 1);
    EXPECT_EQ(ini_value("firsttime"), "True");
    EXPECT_EQ(box.Label7->text(), "QIRA");
    EXPECT_TRUE(forms::loaded<titlebox>());
}

TEST_F(StartupTest, DornetFirstInstallOpensTheAdministratorUtility) {
    TempInstall install(300);
    MessageBoxScript boxes;
    boxes.expect("Your Notavo! Dornet install has no administrator!\n\nYou will be given the "
                 "opportunity to enter information regarding the administrator.  Please be sure "
                 "to give this person SUPERVISOR rights.");
    ModalScript modals;
    modals.expect("admin");
    load_box();
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(boxes.shown()[0].title, "Notavo! Dornet First Time User");
    EXPECT_EQ(User::first_install, 1);
    EXPECT_TRUE(forms::loaded<titlebox>());
}

TEST_F(StartupTest, DornetWithUsersStartsNoFlow) {
    TempInstall install(300, one_user);
    load_box(); // the strict hooks fail on any message box or modal form
    EXPECT_EQ(User::first_install, 0);
    EXPECT_TRUE(forms::loaded<titlebox>());
}

// Products 100 and 310 both run as edition velk. The result of load_box() is dropped here because
// the box it refers to is gone when the call returns.
TEST_F(StartupTest, VelkFirstInstallClosesTheBoxAndStartsTheWizard) {
    for (int product : {100, 310}) {
        SCOPED_TRACE(product);
        forms::unload_all();
        TempInstall install(product);
        ModalScript modals;
        modals.expect("velk1", [](QWidget*) {
            // The login box has closed itself before the wizard shows.
            EXPECT_FALSE(forms::loaded<titlebox>());
        });
        load_box();
        EXPECT_TRUE(modals.done());
        EXPECT_FALSE(forms::loaded<titlebox>());
        EXPECT_EQ(User::edition, "velk");
        EXPECT_EQ(User::first_install, 1);
        EXPECT_EQ(ini_value("firsttime"), "True");
    }
}

// The dialog's texts depend on product_no, which comes from the data file. On a first start it is
// still 0; here the first load has left 310, so the second load shows the other wording.
TEST_F(StartupTest, LaterLoadShowsTheTalkpathTextsAndKeepsFirstInstall) {
    TempInstall install(310);
    ModalScript modals;
    modals.expect("velk1");
    load_box();
    ASSERT_EQ(User::product_no, 310);

    // The wizard shows the box again; this time the data file is gone.
    QFile::remove(install.data_path());
    basCommon::app_db.reset();
    TempInstall other(310, one_user);
    modals.expect("dbasedir", [&](QWidget* w) {
        auto* dlg = static_cast<dbasedir*>(w);
        EXPECT_EQ(dlg->windowTitle(), "Talkpath Database");
        EXPECT_TRUE(dlg->Label1->text().contains("talkpath.MDB"));
        answer_path(other.data_path())(w);
    });
    // Building other has moved the start folder. It is set back to install, whose data file was
    // just removed, so that the dialog is needed.
    QDir::setCurrent(install.folder());
    auto& box = load_box();
    EXPECT_TRUE(modals.done());
    EXPECT_EQ(box.Label7->text(), "VELK");
    EXPECT_EQ(User::first_install, 1); // never set back
}

TEST_F(StartupTest, CancelEndsTheProgram) {
    TempInstall install(100, one_user);
    auto& box = load_box();
    click(box.canceltitle);
    EXPECT_TRUE(program::ending());
    EXPECT_FALSE(QFile::exists(settings_file()));
}

TEST_F(StartupTest, ADatabaseWithoutTheProgramsTablesIsNamedAndAskedAgain) {
    TempInstall elsewhere(100, one_user);
    // The three files are valid SQLite databases: one without tables, one with an unrelated table,
    // and one whose system table has only a column x, which shows that the table's name alone is
    // not enough.
    for (const char* sql : {"", "create table other (x)", "create table system (x)"}) {
        SCOPED_TRACE(sql);
        forms::unload_all();
        basCommon::app_db.reset();
        TempInstall install(100, {}, false);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(install.data_path()).constData(), &db),
                      SQLITE_OK);
            // An empty database still gets its header written.
            sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        MessageBoxScript boxes;
        boxes.expect("is not a Notavo! data file");
        ModalScript modals;
        modals.expect("dbasedir", answer_path(elsewhere.data_path()));
        load_box();
        EXPECT_TRUE(boxes.done());
        EXPECT_TRUE(modals.done());
        EXPECT_EQ(User::data_path, elsewhere.data_path());
        EXPECT_EQ(User::first_install, 0);
    }
}

TEST_F(StartupTest, AFileThisAccountMayOnlyReadIsNamedAsReadOnly) {
    TempInstall install(100, one_user);
    const QByteArray path = QFile::encodeName(install.data_path());
    if (::geteuid() != 0) {
        ::chmod(path.constData(), 0444);
        EXPECT_THROW(
            try { open_data_file(install.data_path()); } catch (const AppError& e) {
                // The text is checked here and the exception thrown on, because EXPECT_THROW looks
                // at the type but not at the text.
                EXPECT_TRUE(e.text().contains("read-only"));
                throw;
            },
            AppError);
        return;
    }
    // Root writes any file whatever its mode: the check runs in a child process as the
    // account "nobody", which may read the file but not write it.
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no account 'nobody' to run as";
    // The folder is the account's own (it may make the file's lock files there).
    ::chmod(QFile::encodeName(install.folder()).constData(), 0755);
    ::chmod(QFile::encodeName(install.folder() + "/data").constData(), 0777);
    ::chmod(path.constData(), 0444);
    // A process that has given up root cannot take it back, so the switch is made in a child and
    // the test keeps its own rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The exit code tells the parent how far the child got: it starts at 3, becomes 2 once the
        // account is switched, and ends as 0 or 1 when an AppError arrives. Leaving with _exit()
        // skips the destructors and exit handlers copied from the parent, which could touch files
        // the parent still uses.
        int code = 3;
        // The group goes first: after setuid() the process no longer has the right to change it.
        if (::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0) {
            code = 2;
            try {
                open_data_file(install.data_path());
            } catch (const AppError& e) {
                code = e.text().contains("read-only") ? 0 : 1;
            } catch (...) {
            }
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: another failure, 2: opened, 3: could not switch";
}

// The login box has closed itself in favour of the wizard, so once the placeholder closes too, no
// window is left for the user to go on with.
TEST_F(StartupTest, AStandInForTheWizardClosedWithNothingOnScreenEndsTheProgram) {
    TempInstall install(100);
    forms::register_placeholder("velk1", "The installation wizard");
    ModalScript modals;
    modals.expect("velk1");
    load_box();
    EXPECT_TRUE(program::ending());
    EXPECT_TRUE(modals.done());

    // A window still showing keeps the program going.
    forms::unload_all();
    QWidget other;
    other.show();
    modals.expect("velk1");
    load_box();
    EXPECT_TRUE(modals.done());
}
