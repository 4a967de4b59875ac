// What every page of the installation shares: the frame, Cancel and Help.
#include "install/velk0.h"
#include "install/velk2.h"
#include "install/velk3.h"
#include "install/velk6.h"
#include "install/velk7.h"
#include "install_fixture.h"
#include "startup/titlebox.h"
#include "support/pgserver.h"
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

using namespace testsupport;

namespace {

// One row for each page. The cancel and help fields hold object names, since SSCommand1 is Cancel
// on some pages and Help on others. topic is the number the page reports, topic_file the name of
// the document the help window then shows.
struct PageCase {
    const char* name;
    bool needs_user; // shown once the first user is saved
    const char* cancel;
    const char* help;
    int topic;
    const char* topic_file;
};

// velk0 must stay first: the test without a help set opens pages[0] before any installation has
// begun and clicks SSCommand2 as its Help button.
const PageCase pages[] = {
    {"velk0", false, "SSCommand1", "SSCommand2", 81000, "setup-first-user.html"},
    {"velk2", true, "SSCommand2", "SSCommand1", 82000, "setup-address.html"},
    {"velk3", true, "SSCommand2", "SSCommand1", 83000, "setup-email-system.html"},
    {"velk7", true, "SSCommand1", "SSCommand2", 87000, "setup-download-interval.html"},
    {"velk4", true, "SSCommand1", "SSCommand2", 84000, "setup-pager.html"},
    {"velk5", true, "SSCommand1", "SSCommand2", 85000, "setup-modem.html"},
    {"velk6", true, "SSCommand1", "SSCommand2", 86000, "setup-prompts.html"},
    {"velk8", true, "SSCommand1", "SSCommand2", 51001, "setup-fax-printer.html"},
};

// Begins no installation in SetUp, because velk0 is shown before there is a user; open() begins
// one for the pages that need it.
class PagesTest : public InstallTest {
  protected:
    // The name must be that of an InstallPage, as the cast yields null for any other form. A loop
    // has to unload the forms and end the installation before it opens the next row, since open()
    // may begin a new one.
    InstallPage& open(const PageCase& c) {
        if (c.needs_user) begin_installation();
        auto* p = dynamic_cast<InstallPage*>(forms::get(c.name));
        p->show();
        return *p;
    }
    // Gives the file name without its path. A missing window or view gives an empty string, so a
    // comparison fails with a readable value instead of a crash.
    QString help_topic() const {
        auto* view =
            help::window() ? help::window()->findChild<QTextBrowser*>("topicview") : nullptr;
        return view ? view->source().fileName() : QString();
    }
};

} // namespace

TEST_F(PagesTest, TheFrameIsSharedAndCentred) {
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        InstallPage& p = open(c);
        EXPECT_TRUE(p.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(p.title_name->text(), "Notavo!");
        EXPECT_EQ(p.title_setup->text(), "First Time User Setup");
        EXPECT_EQ(p.title_name->font().pointSizeF(), 15.75);
        EXPECT_TRUE(p.title_name->font().bold());
        EXPECT_EQ(p.findChild<QPushButton*>(c.cancel)->text(), "&Cancel");
        EXPECT_EQ(p.findChild<QPushButton*>(c.help)->text(), "&Help");
        // Compared by position and through the page's own accessors, so the order Next, Cancel,
        // Help is checked whichever object name the buttons carry.
        EXPECT_LT(p.nextbutton->x(), p.cancel_button()->x());
        EXPECT_LT(p.cancel_button()->x(), p.help_button()->x());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Integer halving of odd widths and heights can shift a centre by a pixel, hence the
        // tolerance of 2.
        EXPECT_NEAR(p.frameGeometry().center().x(), screen.center().x(), 2);
        EXPECT_NEAR(p.frameGeometry().center().y(), screen.center().y(), 2);
        // Escape and the window manager's close leave the page as it is.
        ASSERT_TRUE(show_and_activate(&p));
        QTest::keyClick(&p, Qt::Key_Escape);
        p.close();
        EXPECT_TRUE(p.isVisible());
        EXPECT_TRUE(forms::is_loaded(c.name));
        forms::unload_all();
        // velk0 gets here with no installation begun, so roll_back is also called when there is
        // nothing to undo.
        install::roll_back();
    }
}

TEST_F(PagesTest, HelpAndF1OpenThePagesTopic) {
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        InstallPage& p = open(c);
        // This is the page's own help_topic(), a number; the fixture's function of the same name,
        // used below, returns the file shown.
        EXPECT_EQ(p.help_topic(), c.topic);
        click(p.findChild<QPushButton*>(c.help));
        EXPECT_EQ(help_topic(), c.topic_file);
        // The window is closed between the two ways of asking for help, so the answer to F1 can't
        // be the topic left over from the button.
        help::close_window();
        ASSERT_TRUE(show_and_activate(&p));
        QTest::keyClick(&p, Qt::Key_F1);
        EXPECT_EQ(help_topic(), c.topic_file);
        help::close_window();
        EXPECT_TRUE(p.isVisible());
        forms::unload_all();
        install::roll_back();
    }
}

TEST_F(PagesTest, HelpWithoutAHelpSetIsToldAndThePageStays) {
    // The root now names a folder in which the test puts no help set.
    help::set_help_root(install->folder() + "/nohelp");
    InstallPage& p = open(pages[0]);
    MessageBoxScript boxes;
    boxes.expect("help");
    click(p.SSCommand2);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(p.isVisible());
}

TEST_F(PagesTest, CancelAnsweredCancelKeepsThePageAndItsEntries) {
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        InstallPage& p = open(c);
        // A text box where the page has one, else a list.
        const auto boxes_of_page = p.findChildren<QLineEdit*>();
        QLineEdit* box = boxes_of_page.isEmpty() ? nullptr : boxes_of_page.front();
        auto* list = box ? nullptr : p.findChild<QComboBox*>();
        if (box) box->setText("typed");
        // Index 1 needs a list of at least two entries. Where the page offers fewer, the check of
        // the index after the refused cancel fails.
        if (list) list->setCurrentIndex(1);
        MessageBoxScript boxes;
        boxes.expect("Are you sure you wish to cancel?  This will close Notavo!.",
                     QMessageBox::Cancel);
        click(p.cancel_button());
        // An ASSERT, since the next lines read the first box shown.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(boxes.shown()[0].title, "Notavo!");
        EXPECT_TRUE(p.isVisible());
        if (box) {
            EXPECT_EQ(box->text(), "typed");
        }
        if (list) {
            EXPECT_EQ(list->currentIndex(), 1);
        }
        // A refused cancel neither begins nor ends an installation: none is running on velk0, and
        // the one open() began is still running on the other pages.
        EXPECT_EQ(install::running(), c.needs_user);
        forms::unload_all();
        install::roll_back();
    }
}

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using PagesOnBothEngines = testsupport::OnBothEngines<PagesTest>;
// Runs each TEST_P of this suite once per engine in both_engines, with the engine's name in the
// test's name.
INSTANTIATE_TEST_SUITE_P(BothEngines, PagesOnBothEngines, ::testing::ValuesIn(testsupport::both_engines),
                         testsupport::engine_name);

TEST_P(PagesOnBothEngines, CancelEndsTheProgramAndLeavesNothingOfTheInstallation) {
    for (const PageCase& c : pages) {
        SCOPED_TRACE(c.name);
        InstallPage& p = open(c);
        for (QLineEdit* box : p.findChildren<QLineEdit*>())
            box->setText("7"); // typed but never stored
        MessageBoxScript boxes;
        boxes.expect("Are you sure you wish to cancel?", QMessageBox::Ok);
        click(p.cancel_button());
        EXPECT_TRUE(program::ending());
        EXPECT_FALSE(install::running());
        // A page released with deleteLater stays until its deferred delete is handled, and no
        // event loop runs here to do so. Without this line the page could still count as loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(forms::is_loaded(c.name));
        // A connection of its own sees committed data only, so rows left in an open transaction
        // could not pass for rows stored.
        PlainConnection other(install->data_path());
        for (const char* table : {"people", "SchInterval", "peoplefilter"})
            EXPECT_EQ(other.count(table), 0) << table;
        // The system record must be back to its delivered values too, not just the tables emptied.
        EXPECT_EQ(system_fields(), delivered_system);
        // Shows that the ended installation holds no lock that would keep others from writing.
        EXPECT_TRUE(other.can_write_now());

        // The next start begins the installation again.
        forms::unload_all();
        // The start form opens velk1 while it is being loaded, so the script has to be ready
        // before forms::form is called.
        ModalScript modals;
        modals.expect("velk1");
        forms::form<titlebox>();
        EXPECT_TRUE(modals.done());
        forms::unload_all();
    }
}

TEST_F(PagesTest, AnInstallationTheDataFileDroppedIsToldAsLostAndEndsTheProgram) {
    begin_installation();
    auto& p = page<velk2>();
    p.company->setText("Acme");
    // Goes to the database directly, past the install functions, so the program still takes the
    // installation as running until Next tries to store.
    basCommon::app_db->exec("ROLLBACK"); // as SQLite does by itself after an I/O error
    MessageBoxScript boxes;
    boxes.expect("The installation so far is lost; Notavo! will close now.");
    click(p.nextbutton);
    EXPECT_TRUE(program::ending());
    EXPECT_TRUE(boxes.done());
    EXPECT_FALSE(install::running());
    // The ID must go with the installation: the row it named no longer exists.
    EXPECT_TRUE(install::user_id().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(plain().count("people"), 0);
    EXPECT_TRUE(plain().can_write_now());
}

// On the server the installation's one transaction dies with the connection: the server rolls
// it back, and the program says so and ends as when the data file drops it.
class PagesOnServer : public PagesTest {
  protected:
    // The engine is chosen before the base SetUp, which prepares the database for it, and released
    // after the base TearDown, which still has to work on it.
    void SetUp() override {
        scope_.emplace(Engine::PostgreSQL);
        PagesTest::SetUp();
    }
    void TearDown() override {
        PagesTest::TearDown();
        scope_.reset();
    }

  private:
    // Optional, so that the scope starts and ends with SetUp and TearDown instead of with the test
    // object. The test below calls both again for each round.
    std::optional<EngineScope> scope_;
};

TEST_F(PagesOnServer, AnInstallationCutByTheLostConnectionLeavesNothingAndIsTold) {
    // Cut on a page in the middle, and on the last one, whose save is followed by the commit
    // and the first user's greeting file.
    struct Cut {
        const char* page;
        // A function and not a page, because the page can be opened only after its round has begun
        // an installation.
        std::function<QWidget*()> fill; // the page shown with something typed; its Next
    };
    const Cut cuts[] = {{"velk2",
                         [this] {
                             auto& p = page<velk2>();
                             p.company->setText("Acme");
                             return p.nextbutton;
                         }},
                        {"velk6", [this] {
                             auto& p = page<velk6>();
                             // The apostrophe, the semicolon and the accented letters make this a
                             // text that has to pass through the store unharmed by SQL or
                             // encoding.
                             p.Text4->setText("Hello; it's \u00e9t\u00e9");
                             return p.nextbutton;
                         }}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.page);
        // The framework has already run SetUp once and will run TearDown after the last round.
        // Calling them in this order gives each round a new database and keeps the calls paired.
        TearDown();
        SetUp();
        // Taken before the installation begins, so that a greeting file written by velk6 despite
        // the lost commit would show up as a difference at the end.
        const QStringList greetings = QDir(install->prompts()).entryList(QDir::Files);
        begin_installation();
        ASSERT_TRUE(install::running());
        QWidget* next = cut.fill();
        // The server ends this workstation's session (a restart, a cut network look the same).
        const QString backend = basCommon::app_db->scalar("select pg_backend_pid()").toString();
        ASSERT_EQ(PgServer::shared().exec("postgres",
                                          "select pg_terminate_backend(" + backend + ")"),
                  QString());
        MessageBoxScript boxes;
        boxes.expect("The connection to the database server was lost.");
        // The program has not touched the database since the cut, so this Next is what discovers
        // it.
        click(next);
        EXPECT_TRUE(boxes.done());
        ASSERT_FALSE(boxes.shown().empty());
        // The first box must tell both things at once, the lost connection and the lost
        // installation.
        EXPECT_TRUE(boxes.shown().front().text.contains("The installation so far is lost"))
            << boxes.shown().front().text.toStdString();
        EXPECT_TRUE(program::ending());
        EXPECT_FALSE(install::running());
        EXPECT_TRUE(install::user_id().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlainConnection other(install->data_path());
        for (const char* table : {"people", "SchInterval", "peoplefilter"})
            EXPECT_EQ(other.count(table), 0) << table;
        EXPECT_EQ(system_fields(), delivered_system);
        EXPECT_EQ(QDir(install->prompts()).entryList(QDir::Files), greetings);
        EXPECT_TRUE(other.can_write_now());

        // The next start finds a database without users and begins the installation again.
        forms::unload_all();
        // The old connection is dead, so a new one stands in for the next start. The Cancel test
        // needs no such step, because its connection survives.
        basCommon::app_db = Database::open(User::data_path);
        ModalScript modals;
        modals.expect("velk1");
        forms::form<titlebox>();
        EXPECT_TRUE(modals.done());
        forms::unload_all();
    }
}
