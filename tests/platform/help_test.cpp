/*
 * Tests the help viewer through its public functions and the named widgets of its window, first
 * with a small help set written to a temporary folder, then with the set in the source tree. A
 * request names a help file such as user.hlp, which leads to a folder under the help root;
 * contexts.txt and keywords.txt in it map numbers and keywords to topic pages. Root and window are
 * shared by the whole process, so both fixtures set the root first and finally close the window
 * and clear the root. Requests that fail show a message box, which a MessageBoxScript must expect
 * beforehand.
 */
#include "platform/help.h"
#include "support/hooks.h"
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextStream>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using testsupport::MessageBoxScript;

namespace {

// Creates missing folders on the way and replaces an existing file, so tests can add a second set
// or rewrite part of one. A failed ASSERT here leaves only this helper; the calling test goes on.
void write_file(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        << path.toStdString();
    f.write(text.toUtf8());
}

QString read_file(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty string, the same as an empty file, so callers that loop
    // over the content must check separately that they found something.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString page(const QString& title, const QString& body) {
    // The title goes into both the title element and the heading, so a test can look for it in the
    // window title as well as in the page text.
    return QStringLiteral("<html><head><title>%1</title></head><body><h1>%1</h1>%2</body></html>")
        .arg(title, body);
}

QTextBrowser* view() {
    // Null until a help window exists, so tests make sure that a request succeeded before they use
    // the result.
    return help::window() ? help::window()->findChild<QTextBrowser*>("topicview") : nullptr;
}

// The topic file the help window shows, or empty.
QString shown() {
    // Folder and anchor are left out: b.html and b.html#part both give "b.html". Tests that care
    // about the anchor check the fragment as well.
    return view() ? view()->source().fileName() : QString();
}

template <class W> W* part(const char* name) {
    // Both the type and the object name must match. A wrong type gives null just as a missing
    // window does.
    return help::window() ? help::window()->findChild<W*>(name) : nullptr;
}

QStringList items(const QListWidget* list) {
    QStringList texts;
    // The loop condition also tests the pointer, so a list that was not found gives no items
    // instead of a crash.
    for (int i = 0; list && i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A click as the window system delivers it: a window blocked by a modal window never gets it.
void system_click(QWidget* button) {
    QWidget* top = button->window();
    QWindow* handle = top->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The event goes to the native window and not to the button, so the button's centre has to be
    // translated into that window's coordinates.
    const QPoint at = button->mapTo(top, button->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
    // Lets the click and whatever it set off be handled before the caller looks at the result.
    QApplication::processEvents();
}

// A small help set of the test's own, so that the viewer is tested apart from what the
// shipped topics say.
class HelpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        const QString set = root.filePath("user");
        write_file(set + "/index.html",
                   page("Test Help", R"(<a href="a.html">Alpha</a> <a href="b.html">Beta</a>)"));
        // The links cover the cases the viewer must tell apart: another topic, an anchor in it, a
        // topic that does not exist, a file outside the set, and a web address.
        write_file(set + "/a.html", page("Alpha topic", R"(<p><a href="b.html">to beta</a></p>
                        <p><a href="b.html#part">to the part of beta</a></p>
                        <p><a href="missing.html">a topic that is gone</a></p>
                        <p><a href="../outside.html">outside</a></p>
                        <p><a href="http://example.com/">the web</a></p>)"));
        write_file(set + "/b.html",
                   page("Beta topic", R"(<p>top</p><a name="part"></a><p>part</p>)"));
        write_file(root.filePath("outside.html"), page("Outside", "<p>not help</p>"));
        // Each entry is a number, white space and a topic with an optional anchor. The comment and
        // the blank line test that such lines are skipped, and 300 deliberately names a page that
        // is not written.
        write_file(set + "/contexts.txt", "# number topic\n100 a.html\n\n200 b.html#part\n"
                                          "300 gone.html\n");
        // A tab separates keyword and topic because keywords may contain spaces. "fax" stands on
        // two lines and so leads to two topics.
        write_file(set + "/keywords.txt", "# keyword\ttopic\nschedule switch\ta.html\n"
                                          "delivery schedules\tb.html\nfax\ta.html\nfax\tb.html\n"
                                          "Pager\tb.html\n");
        help::set_help_root(root.path());
    }
    void TearDown() override {
        // The window has to be gone and not merely hidden: AMissingHelpSetIsToldAndNothingOpens
        // expects that none exists at its start, whatever ran before it.
        help::close_window();
        help::set_help_root({});
    }

    QTemporaryDir root;
};

TEST_F(HelpTest, ContentsOpensTheContentsPage) {
    EXPECT_TRUE(help::show_contents(nullptr, "user.hlp"));
    ASSERT_NE(help::window(), nullptr);
    EXPECT_TRUE(help::window()->isVisible());
    EXPECT_EQ(shown(), "index.html");
    EXPECT_EQ(help::window()->windowTitle(), "Test Help");
    EXPECT_TRUE(view()->toPlainText().contains("Alpha"));
}

TEST_F(HelpTest, AContextNumberOpensItsTopicInTheOneWindow) {
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    QWidget* first = help::window();
    EXPECT_EQ(shown(), "a.html");
    EXPECT_TRUE(view()->toPlainText().contains("Alpha topic"));

    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 200));
    EXPECT_EQ(help::window(), first);
    EXPECT_EQ(shown(), "b.html");
    EXPECT_EQ(view()->source().fragment(), "part");
    // Counts the window among all top-level widgets: the second request must have reused it.
    EXPECT_EQ(QApplication::topLevelWidgets().count(first), 1);
}

TEST_F(HelpTest, TheFileNameIsTakenWithoutCaseFolderOrEnding) {
    const QString folder = help::help_folder("user.hlp");
    ASSERT_FALSE(folder.isEmpty());
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(root.filePath("user")).canonicalPath());
    // Only the last part of the name counts, with either kind of slash and on any platform:
    // C:\notavo\User.hlp is cut to User.hlp, then to User, and matches the folder "user".
    for (const QString name :
         {"User.hlp", "USER.HLP", "user", R"(C:\notavo\User.hlp)", "/opt/notavo/user.hlp"})
        EXPECT_EQ(help::help_folder(name), folder) << name.toStdString();

    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    QWidget* first = help::window();
    ASSERT_TRUE(help::show_contents(nullptr, "User.hlp"));
    EXPECT_EQ(help::window(), first);
    EXPECT_EQ(shown(), "index.html");
}

TEST_F(HelpTest, AFolderNamedInAnotherCaseIsTheSameSet) {
    QTemporaryDir other;
    write_file(other.filePath("User/index.html"), page("Other", ""));
    help::set_help_root(other.path());
    // The result carries the spelling found on disk, "User", and not the one asked for. On a file
    // system that distinguishes case, the folder opens only under that spelling.
    EXPECT_EQ(QFileInfo(help::help_folder("user.hlp")).fileName(), "User");
    EXPECT_TRUE(help::show_contents(nullptr, "user.hlp"));
    EXPECT_EQ(help::window()->windowTitle(), "Other");
}

TEST_F(HelpTest, AMissingHelpSetIsToldAndNothingOpens) {
    EXPECT_TRUE(help::help_folder("nohelp.hlp").isEmpty());
    MessageBoxScript boxes;
    // The messages keep the caller's capitals but drop the folder, so C:\x\NoHelp.hlp is reported
    // as NoHelp.hlp. The expectations stand in the order of the four calls below, and an empty
    // name has a message of its own.
    boxes.expect("The help file nohelp.hlp could not be found.")
        .expect("The help file NoHelp.hlp could not be found.")
        .expect("The help file nohelp.hlp could not be found.")
        .expect("No help file was named.");
    EXPECT_FALSE(help::show_contents(nullptr, "nohelp.hlp"));
    EXPECT_FALSE(help::show_search(nullptr, R"(C:\x\NoHelp.hlp)"));
    EXPECT_FALSE(help::show_context(nullptr, "nohelp.hlp", 100));
    EXPECT_FALSE(help::show_file(nullptr, ""));
    EXPECT_EQ(help::window(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 4u);
    EXPECT_EQ(boxes.shown()[0].title, "Notavo!");
}

TEST_F(HelpTest, AnUnknownContextNumberIsTold) {
    MessageBoxScript boxes;
    boxes.expect("The help file user.hlp has no topic for context number 999.");
    EXPECT_FALSE(help::show_context(nullptr, "user.hlp", 999));
    // A hidden window is accepted too; what matters is that the user is not shown one.
    EXPECT_TRUE(help::window() == nullptr || !help::window()->isVisible());
}

TEST_F(HelpTest, AContextWhoseTopicIsMissingIsTold) {
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    MessageBoxScript boxes;
    boxes.expect("The help topic gone.html could not be found in the help file user.hlp.");
    // The number 300 is listed, so the lookup succeeds and the request fails one step later, when
    // gone.html turns out not to exist. The message therefore names the topic and not the number.
    EXPECT_FALSE(help::show_context(nullptr, "user.hlp", 300));
    EXPECT_EQ(shown(), "a.html"); // what was shown stays
}

TEST_F(HelpTest, AFailedRequestOnAnotherSetLeavesTheWindowAsItWas) {
    // This set has a contexts file and no pages, so the three requests fail at different points: 6
    // is not listed, 5 names a missing page, and the contents page is missing.
    write_file(root.filePath("other/contexts.txt"), "5 gone.html\n");
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    MessageBoxScript boxes;
    boxes.expect("The help file other.hlp has no topic for context number 6.")
        .expect("The help topic gone.html could not be found in the help file other.hlp.")
        .expect("The help topic index.html could not be found in the help file other.hlp.");
    EXPECT_FALSE(help::show_context(nullptr, "other.hlp", 6));
    EXPECT_FALSE(help::show_context(nullptr, "other.hlp", 5));
    EXPECT_FALSE(help::show_contents(nullptr, "other.hlp"));
    EXPECT_EQ(shown(), "a.html");
    // Title and text are checked besides the source, since a request that switched sets before it
    // failed could leave them half changed.
    EXPECT_EQ(help::window()->windowTitle(), "Test Help");
    EXPECT_TRUE(view()->toPlainText().contains("Alpha topic"));
}

TEST_F(HelpTest, AMissingContentsPageIsTold) {
    QFile::remove(root.filePath("user/index.html"));
    MessageBoxScript boxes;
    boxes.expect("The help topic index.html could not be found in the help file user.hlp.");
    EXPECT_FALSE(help::show_contents(nullptr, "user.hlp"));
    // The search still opens without a contents page.
    EXPECT_TRUE(help::show_search(nullptr, "user.hlp"));
    EXPECT_TRUE(part<QWidget>("searchpanel")->isVisible());
}

TEST_F(HelpTest, TheSearchNarrowsTheKeywordsByAPartialKeyAndOpensTheChosenTopic) {
    ASSERT_TRUE(help::show_search(nullptr, "User.hlp", "sch"));
    auto* keyedit = part<QLineEdit>("keyedit");
    auto* keywords = part<QListWidget>("keywordlist");
    auto* topics = part<QListWidget>("topiclist");
    ASSERT_TRUE(keyedit && keywords && topics);
    EXPECT_TRUE(part<QWidget>("searchpanel")->isVisible());
    EXPECT_EQ(keyedit->text(), "sch");
    // A keyword is offered when it or one of its words begins with the key; the first that
    // begins with it is chosen.
    EXPECT_EQ(items(keywords), QStringList({"delivery schedules", "schedule switch"}));
    EXPECT_EQ(keywords->currentItem()->text(), "schedule switch");
    // The list shows topics by page title, not by file name: a.html appears as "Alpha topic".
    EXPECT_EQ(items(topics), QStringList({"Alpha topic"}));
    EXPECT_EQ(shown(), "index.html"); // the contents stand beside a fresh search

    part<QPushButton>("displaybutton")->click();
    EXPECT_EQ(shown(), "a.html");

    // Case does not matter; a keyword with two topics offers both.
    testsupport::type_into(keyedit, "FA");
    EXPECT_EQ(items(keywords), QStringList({"fax"}));
    EXPECT_EQ(items(topics), QStringList({"Alpha topic", "Beta topic"}));
    topics->setCurrentRow(1);
    // Selecting a row does not open its topic. The signal stands for the double click or Enter
    // that does.
    emit topics->itemActivated(topics->currentItem());
    EXPECT_EQ(shown(), "b.html");

    testsupport::type_into(keyedit, "zzz");
    EXPECT_TRUE(items(keywords).isEmpty());
    EXPECT_TRUE(items(topics).isEmpty());
    part<QPushButton>("displaybutton")->click(); // nothing to open, nothing said
    EXPECT_EQ(shown(), "b.html");

    testsupport::type_into(keyedit, "");
    // An empty key offers each keyword once, so the two fax lines give one entry. The order
    // ignores case, which puts "Pager" between "fax" and "schedule switch".
    EXPECT_EQ(items(keywords),
              QStringList({"delivery schedules", "fax", "Pager", "schedule switch"}));
}

TEST_F(HelpTest, TheArrowKeysAndEnterWorkFromTheKeyBox) {
    ASSERT_TRUE(help::show_search(nullptr, "user.hlp"));
    auto* keyedit = part<QLineEdit>("keyedit");
    auto* keywords = part<QListWidget>("keywordlist");
    EXPECT_EQ(keywords->currentRow(), 0);
    // The keys go to the edit box, which has to pass them on to the list. From row 0, "delivery
    // schedules", two steps down reach row 2, "Pager", and Enter opens its only topic.
    QTest::keyClick(keyedit, Qt::Key_Down);
    QTest::keyClick(keyedit, Qt::Key_Down);
    EXPECT_EQ(keywords->currentItem()->text(), "Pager");
    QTest::keyClick(keyedit, Qt::Key_Return);
    EXPECT_EQ(shown(), "b.html");
}

TEST_F(HelpTest, SearchAgainKeepsTheTopicAndTakesTheNewKey) {
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    ASSERT_TRUE(help::show_search(nullptr, "user.hlp", "pag"));
    EXPECT_EQ(shown(), "a.html");
    EXPECT_EQ(items(part<QListWidget>("keywordlist")), QStringList({"Pager"}));
    ASSERT_TRUE(help::show_search(nullptr, "user.hlp"));
    // Leaving out the key clears the earlier "pag" from the box, and all four keywords are back.
    EXPECT_EQ(part<QLineEdit>("keyedit")->text(), "");
    EXPECT_EQ(part<QListWidget>("keywordlist")->count(), 4);
}

TEST_F(HelpTest, LinksBetweenTopicsAreFollowedAndBackReturns) {
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    // Emitting the signal takes the path of a real click without having to find the link on
    // screen. The address is relative, so it is resolved against the topic being shown.
    emit view()->anchorClicked(QUrl("b.html"));
    EXPECT_EQ(shown(), "b.html");
    auto* back = part<QPushButton>("backbutton");
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(shown(), "a.html");
    EXPECT_TRUE(part<QPushButton>("forwardbutton")->isEnabled());

    emit view()->anchorClicked(QUrl("b.html#part"));
    EXPECT_EQ(shown(), "b.html");
    EXPECT_EQ(view()->source().fragment(), "part");

    part<QPushButton>("contentsbutton")->click();
    EXPECT_EQ(shown(), "index.html");
}

TEST_F(HelpTest, ALinkThatLeadsNowhereOrOutOfTheSetIsToldAndNotFollowed) {
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    MessageBoxScript boxes;
    boxes.expect("The help topic missing.html could not be found in the help file user.hlp.")
        .expect("could not be found in the help file user.hlp.")
        .expect("The help cannot open http://example.com/.");
    emit view()->anchorClicked(QUrl("missing.html"));
    // outside.html does exist beside the set's folder. It is reported as not found because it lies
    // outside the set, which shows that existence alone does not make a link valid.
    emit view()->anchorClicked(QUrl("../outside.html"));
    emit view()->anchorClicked(QUrl("http://example.com/"));
    EXPECT_EQ(shown(), "a.html");
}

TEST_F(HelpTest, ForceFileLeavesTheShownTopicOfTheSameSet) {
    ASSERT_TRUE(help::show_file(nullptr, "user.hlp"));
    EXPECT_EQ(shown(), "index.html");
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 200));
    // The same set under another spelling counts as already open, so b.html stays and the contents
    // do not come up.
    ASSERT_TRUE(help::show_file(nullptr, "User.hlp"));
    EXPECT_EQ(shown(), "b.html");

    // Another set, or a closed window, opens at the contents.
    write_file(root.filePath("other/index.html"), page("Other Help", ""));
    ASSERT_TRUE(help::show_file(nullptr, "other.hlp"));
    EXPECT_EQ(help::window()->windowTitle(), "Other Help");
    // Both sets have an index.html, so only the full path shows which of them is open.
    EXPECT_EQ(view()->source().toLocalFile(),
              QDir(root.filePath("other")).canonicalPath() + "/index.html");
    EXPECT_FALSE(part<QPushButton>("backbutton")->isEnabled()); // no way back into another set
    help::window()->close();
    ASSERT_TRUE(help::show_file(nullptr, "other.hlp"));
    EXPECT_TRUE(help::window()->isVisible());
}

TEST_F(HelpTest, ChangesToTheSetShowAtTheNextRequest) {
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    // Rewritten after the file has been used once: a number table kept from the first request
    // would still lead to a.html.
    write_file(root.filePath("user/contexts.txt"), "100 b.html\n");
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 100));
    EXPECT_EQ(shown(), "b.html");
}

TEST_F(HelpTest, TheRootComesFromTheSetterTheEnvironmentOrBesideTheProgram) {
    // The fixture has set a root, and it must be cleared before the environment variable can be
    // seen at work. With both gone, the folder beside the program is used.
    help::set_help_root({});
    qputenv("NOTAVO_HELP_DIR", root.path().toUtf8());
    EXPECT_EQ(help::help_root(), root.path());
    EXPECT_FALSE(help::help_folder("user.hlp").isEmpty());
    // The variable belongs to the whole process, so it is removed here for the later tests as
    // well.
    qunsetenv("NOTAVO_HELP_DIR");
    EXPECT_EQ(help::help_root(), QCoreApplication::applicationDirPath() + "/help");
    help::set_help_root(root.path());
    EXPECT_EQ(help::help_root(), root.path());
}

TEST_F(HelpTest, F1OpensTheWindowsContextAndFollowsAChangedContext) {
    auto w = std::make_unique<QWidget>();
    help::set_window_context(w.get(), "user.hlp", 100);
    ASSERT_TRUE(testsupport::show_and_activate(w.get()));
    QTest::keyClick(w->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(shown(), "a.html");

    help::set_window_context(w.get(), "User.hlp", 200);
    // The second call must change the existing shortcut. Qt treats two shortcuts for one key in
    // the same window as ambiguous, and F1 would then not fire normally.
    EXPECT_EQ(w->findChildren<QShortcut*>().size(), 1);
    // Shortcuts work in the active window, and the help window opened by the first F1 may have
    // taken that place.
    ASSERT_TRUE(testsupport::show_and_activate(w.get()));
    QTest::keyClick(w->windowHandle(), Qt::Key_F1);
    EXPECT_EQ(shown(), "b.html");
}

TEST_F(HelpTest, HelpOpenedFromAModalWindowCanBeUsedAndOutlivesIt) {
    auto* dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // show() with this modality blocks other windows but returns at once, unlike exec(), so the
    // test can go on while the dialog is up.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    QPointer<QDialog> guard = dialog;
    ASSERT_EQ(QApplication::activeModalWidget(), dialog);

    ASSERT_TRUE(help::show_context(dialog, "user.hlp", 100));
    QPointer<QWidget> window = help::window();
    EXPECT_TRUE(window->isVisible());
    system_click(part<QPushButton>("contentsbutton"));
    EXPECT_EQ(shown(), "index.html"); // the modal window does not block the help

    dialog->close();
    // Carries out the dialog's deletion. A help window that was still its child would be destroyed
    // along with it, so it has to be detached before this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    // The click shows that the window still works after losing the dialog, and that its history
    // was kept.
    system_click(part<QPushButton>("backbutton"));
    EXPECT_EQ(shown(), "a.html");
}

TEST_F(HelpTest, HelpGoesBackToTheModalWindowBeneathWhenTheTopOneCloses) {
    auto outer = std::make_unique<QDialog>();
    outer->setWindowModality(Qt::ApplicationModal);
    outer->show();
    auto inner = std::make_unique<QDialog>(outer.get());
    inner->setWindowModality(Qt::ApplicationModal);
    inner->show();
    ASSERT_EQ(QApplication::activeModalWidget(), inner.get());

    ASSERT_TRUE(help::show_context(inner.get(), "user.hlp", 100));
    // Hiding is enough to end the modal state, so the help must react to that and not wait for the
    // dialog to be closed or deleted.
    inner->hide();
    ASSERT_NE(help::window(), nullptr);
    EXPECT_EQ(help::window()->parentWidget(), outer.get());
    // Changing a QWidget's parent hides it, so the window has to be shown again after each move.
    EXPECT_TRUE(help::window()->isVisible());
    system_click(part<QPushButton>("contentsbutton"));
    EXPECT_EQ(shown(), "index.html");

    outer->hide();
    EXPECT_EQ(help::window()->parentWidget(), nullptr);
    EXPECT_TRUE(help::window()->isVisible());
}

TEST_F(HelpTest, TheHelpWindowDoesNotKeepTheProgramRunning) {
    ASSERT_TRUE(help::show_contents(nullptr, "user.hlp"));
    // Qt ends the program when the last window with this attribute closes. Without it, an open
    // help window does not hold that up.
    EXPECT_FALSE(help::window()->testAttribute(Qt::WA_QuitOnClose));
}

// The help set that ships with the program.
class ShippedHelp : public ::testing::Test {
  protected:
    // The folder comes from a macro set at build time, so these tests read the help in the source
    // tree and not a copy beside the program.
    void SetUp() override { help::set_help_root(QStringLiteral(NOTAVO_SOURCE_DIR "/help")); }
    void TearDown() override {
        help::close_window();
        help::set_help_root({});
    }

    static QString folder() { return QStringLiteral(NOTAVO_SOURCE_DIR "/help/user"); }

    static QStringList topics() {
        return QDir(folder()).entryList({"*.html"}, QDir::Files, QDir::Name);
    }

    // The anchors a topic defines, by name or id.
    static QSet<QString> anchors(const QString& file) {
        // Finds values in double quotes only, so <a name="part"> and id="part" both give "part",
        // while an anchor in single quotes would be missed.
        static const QRegularExpression anchor(R"re((?:name|id)\s*=\s*"([^"]+)")re");
        QSet<QString> names;
        auto it = anchor.globalMatch(read_file(folder() + "/" + file));
        while (it.hasNext())
            names.insert(it.next().captured(1));
        return names;
    }

    // A reference "file.html" or "file.html#anchor" names a topic of the set (and an anchor
    // in it); returns what is wrong, or empty.
    static std::string fault(const QString& ref) {
        // "number-picker.html#phone" splits into the file number-picker.html and the anchor phone.
        // Without a # the whole reference is the file and no anchor is checked.
        const qsizetype hash = ref.indexOf('#');
        const QString file = hash < 0 ? ref : ref.left(hash);
        const QString name = hash < 0 ? QString() : ref.mid(hash + 1);
        // Topics lie directly in the set's folder, so a slash or a colon marks another folder or a
        // web address. A bare "#phone" has no file and is refused too; callers put the file name
        // in front first.
        if (file.isEmpty() || file.contains('/') || file.contains(':'))
            return "leads out of the set: " + ref.toStdString();
        if (!QFileInfo(folder() + "/" + file).isFile()) return "no topic " + file.toStdString();
        if (!name.isEmpty() && !anchors(file).contains(name))
            return "no anchor " + name.toStdString() + " in " + file.toStdString();
        return {};
    }

    static QList<QStringList> lines(const QString& file, const QString& separator) {
        QList<QStringList> rows;
        for (const QString& line : read_file(folder() + "/" + file).split('\n')) {
            // Skipping blank lines also takes care of the empty piece that split() leaves after
            // the final line break.
            if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
            rows << line.trimmed().split(QRegularExpression(separator));
        }
        return rows;
    }
};

TEST_F(ShippedHelp, EveryContextNumberNamesATopicThatExists) {
    const auto rows = lines("contexts.txt", "\\s+");
    ASSERT_FALSE(rows.isEmpty());
    QSet<int> numbers;
    for (const QStringList& row : rows) {
        // Stops the test on a malformed line, since row[1] is read below and would not exist if
        // the separator were missing.
        ASSERT_EQ(row.size(), 2) << row.join(' ').toStdString();
        bool ok = false;
        const int number = row[0].toInt(&ok);
        EXPECT_TRUE(ok) << row[0].toStdString();
        EXPECT_FALSE(numbers.contains(number)) << "context " << number << " given twice";
        numbers.insert(number);
        EXPECT_EQ(fault(row[1]), "") << "context " << number;
    }
}

TEST_F(ShippedHelp, EveryContextNumberOfTheWindowsHasATopic) {
    // F1 and the Help buttons of the windows and wizard pages.
    const int used[] = {15000, 42000, 43000, 37000, 38000, 39000,  40000, 41000,
                        45000, 51001, 81000, 82000, 83000, 84000,  85000, 86000,
                        87000, 90000, 91000, 92000, 93000, 94000,  95000, 96000,
                        97000, 98000, 99000, 99500, 99750, 101000, 102000};
    for (const int context : used) {
        EXPECT_TRUE(help::show_context(nullptr, "user.hlp", context)) << context;
        // A page can exist and still be blank, which a successful request alone would not show.
        EXPECT_FALSE(view()->toPlainText().trimmed().isEmpty()) << context;
    }
    // The number picker's three modes have topics of their own.
    ASSERT_TRUE(help::show_context(nullptr, "user.hlp", 42000));
    EXPECT_EQ(shown(), "number-picker.html");
    EXPECT_EQ(view()->source().fragment(), "phone");
}

TEST_F(ShippedHelp, EveryKeywordLeadsToATopicThatExists) {
    const auto rows = lines("keywords.txt", "\t");
    // A keyword file that cannot be read gives no rows, and the loop would then pass without
    // checking anything. The minimum count prevents that.
    ASSERT_GT(rows.size(), 20);
    for (const QStringList& row : rows) {
        ASSERT_EQ(row.size(), 2) << row.join("<TAB>").toStdString();
        EXPECT_FALSE(row[0].trimmed().isEmpty());
        EXPECT_EQ(fault(row[1]), "") << row[0].toStdString();
    }
}

TEST_F(ShippedHelp, EveryLinkOfEveryTopicResolves) {
    // Empty link targets are matched on purpose, so that fault() reports them instead of the test
    // passing over them.
    static const QRegularExpression href(R"re(href\s*=\s*"([^"]*)")re");
    const QStringList files = topics();
    ASSERT_GT(files.size(), 30);
    for (const QString& file : files) {
        auto it = href.globalMatch(read_file(folder() + "/" + file));
        while (it.hasNext()) {
            QString ref = it.next().captured(1);
            // A link within the page names no file, so the page's own name goes in front: "#part"
            // in b.html becomes "b.html#part".
            if (ref.startsWith('#')) ref = file + ref;
            EXPECT_EQ(fault(ref), "") << "in " << file.toStdString();
        }
    }
}

TEST_F(ShippedHelp, TheContentsListEveryTopicAndEveryTopicHasATitle) {
    const QString contents = read_file(folder() + "/index.html");
    // Asks for at least one visible character, so a title that is empty or holds only spaces does
    // not count.
    static const QRegularExpression title("<title>\\s*[^<\\s][^<]*</title>");
    for (const QString& file : topics()) {
        EXPECT_TRUE(read_file(folder() + "/" + file).contains(title)) << file.toStdString();
        if (file != "index.html") {
            // The closing quote belongs to the match, so the contents must link to the topic
            // itself; a link to one of its anchors is not enough.
            EXPECT_TRUE(contents.contains("href=\"" + file + "\"")) << file.toStdString();
        }
    }
}

TEST_F(ShippedHelp, ContentsAndSearchOpenForEitherSpellingOfTheName) {
    ASSERT_TRUE(help::show_contents(nullptr, "user.hlp"));
    EXPECT_EQ(shown(), "index.html");
    EXPECT_EQ(help::window()->windowTitle(), "Notavo! Help");
    ASSERT_TRUE(help::show_search(nullptr, "User.hlp", ""));
    EXPECT_EQ(shown(), "index.html");
    auto* keyedit = part<QLineEdit>("keyedit");
    testsupport::type_into(keyedit, "passw");
    const QStringList offered = items(part<QListWidget>("keywordlist"));
    // "passw" begins the keyword "Passwords" and also the second word of "e-mail password", so
    // both ways of matching are tested, the first across a difference in case.
    EXPECT_TRUE(offered.contains("Passwords")) << offered.join(", ").toStdString();
    EXPECT_TRUE(offered.contains("e-mail password"));
    // Nothing was clicked in the lists, so the button has to open the keyword and topic that were
    // selected while typing.
    part<QPushButton>("displaybutton")->click();
    EXPECT_FALSE(shown().isEmpty());
    EXPECT_NE(shown(), "index.html");
}

} // namespace
