/*
 * Checks the Personal Setup main window from the outside: how it opens, closes, lays out its tabs
 * and names its parts. A test takes the window from load(), which leaves it hidden, or from
 * shown(), which also shows it and lets pending events run. It then drives menus, tabs, size or
 * position and reads back widget state, the size settings in notavo.ini, or the people and zError
 * tables. The form, the settings file and the current user id are shared state, so tests that need
 * several fresh windows unload the form before loading it again. Expected places are written in
 * twips, 15 to a pixel.
 */
#include "personal/setup.h"
#include "platform/dayplanner.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "platform/toolbar.h"
#include "platform/ui.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <optional>

using namespace testsupport;
using ui::px_to_twips;
using ui::twips_to_px;

namespace {

// User 101 is the one signed in for the tests. User 012 is a bystander whose row must stay as it
// is, and the leading zero shows that ids are handled as text, not as numbers.
const std::vector<store::NewUser> users{{"Pat Smith", "101", "1234", true},
                                        {"Lee Jones", "012", "4321", false}};

// Takes text rather than a number so that a test can also store values that are no size at all,
// such as "tall" or an empty string.
void write_size(const char* key, const QString& value) {
    profile::WritePrivateProfileString("Size Info", key, value, "notavo.ini");
}

// A key that was not written comes back as "(none)", which can't be mistaken for a stored number.
QString written_size(const char* key) {
    return profile::GetPrivateProfileString("Size Info", key, "(none)", "notavo.ini");
}

// Handling one event can post another, for instance a resize that leads to a new layout, so a
// single pass may leave work waiting. Tests call this after a move, resize or show and before they
// read the result.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A rectangle in twips, compared as the pixels it stands for.
struct Twips {
    // Doubles, because a centred control can fall on half a twip: SSCommand6 is expected at
    // 2407.5.
    double left = 0, top = 0, width = 0, height = 0;
};

// Left, top, width and height are converted one by one, so the width isn't the difference of two
// rounded edges. {120, 600, 3855, 3855} becomes the pixel rectangle 8, 40, 257, 257.
QRect px(const Twips& t) {
    return {twips_to_px(t.left), twips_to_px(t.top), twips_to_px(t.width), twips_to_px(t.height)};
}

// Gives each test a signed-in session for user 101, the form in a hidden or a visible state, and
// direct reads of the database, so that results are checked in what was stored and not only in
// what the window shows.
class MainWindowTest : public UserSessionTest {
  protected:
    MainWindowTest() : UserSessionTest(users, "101", "Pat Smith") {}

    // Loads the form without showing it. While a form is loaded, a further call gives that same
    // one, so a test that wants the start-up code to run again has to call forms::unload_all()
    // first.
    setup& load() { return forms::form<setup>(); }
    setup& shown() {
        setup& main = load();
        main.show();
        settle();
        return main;
    }
    // Reads the stored switch: -1 stands for on and 0 for off. It goes to the row itself, so it
    // tells what was saved, whatever the form's switch is at that moment.
    QVariant polling(const QString& id = "101") const {
        return install->scalar("select polling from people where id = ?", {id});
    }
    // Counts the error entries under one label. Callers pass the label with its trailing blank, as
    // in "setup_form_unload ", because the whole text is compared.
    int logged(const QString& label) const {
        return install->count("select * from zError where errFunction = ?", {label});
    }
};

// ---------------------------------------------------------------------------------------------
// Size memory

TEST_F(MainWindowTest, OpensWithTheRememberedSizeOrTheDefaults) {
    // The form treats a stored size that reaches the screen's as maximised, so the limit has to
    // come from the screen the test runs on. One number serves for height and width because that
    // screen is square.
    const int screen = qRound(px_to_twips(
        QGuiApplication::primaryScreen()->availableGeometry().height())); // square offscreen
    // One start-up: the keys written beforehand, and the place, size and state the window must
    // then have, in twips.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QString>> stored; // nothing stored: no file at all
        int height, width, left, top;
        bool maximised;
    };
    // The cases pin down the limits. A height counts from 411 twips up, while 410 gives the
    // default 6510. Width, left and top count from 1 up, otherwise 8475, 45 and 100 are used, and
    // text that is no number is treated like a missing key. The window is maximised when height
    // and width both match the screen, or when left and top are both 45000; one of a pair is not
    // enough, as a top of 44985 beside a left of 45000 shows.
    const Case cases[] = {
        {"no settings file", {}, 6510, 8475, 45, 100, false},
        {"410 high", {{"Height", "410"}}, 6510, 8475, 45, 100, false},
        {"411 high", {{"Height", "411"}}, 411, 8475, 45, 100, false},
        {"ones",
         {{"Height", "1"}, {"Width", "1"}, {"Left", "1"}, {"Top", "1"}},
         6510,
         1,
         1,
         1,
         false},
        {"zeros",
         {{"Height", "0"}, {"Width", "0"}, {"Left", "0"}, {"Top", "0"}},
         6510,
         8475,
         45,
         100,
         false},
        {"negative",
         {{"Height", "-600"}, {"Width", "-5"}, {"Left", "-30"}, {"Top", "-1"}},
         6510,
         8475,
         45,
         100,
         false},
        {"not numbers",
         {{"Height", "tall"}, {"Width", "x"}, {"Left", ""}, {"Top", "?"}},
         6510,
         8475,
         45,
         100,
         false},
        {"stored values",
         {{"Height", "5400"}, {"Width", "9000"}, {"Left", "300"}, {"Top", "450"}},
         5400,
         9000,
         300,
         450,
         false},
        {"as large as the screen",
         {{"Height", QString::number(screen)},
          {"Width", QString::number(screen)},
          {"Left", "300"},
          {"Top", "0"}},
         screen,
         screen,
         300,
         100,
         true},
        {"as high as the screen only",
         {{"Height", QString::number(screen)}, {"Width", "9000"}},
         screen,
         9000,
         45,
         100,
         false},
        {"left and top at 45000",
         {{"Left", "45000"}, {"Top", "45000"}},
         6510,
         8475,
         45000,
         45000,
         true},
        {"left at 45000 only",
         {{"Left", "45000"}, {"Top", "44985"}},
         6510,
         8475,
         45000,
         44985,
         false},
        {"top at 45000 only", {{"Left", "100"}, {"Top", "45000"}}, 6510, 8475, 100, 45000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are read while the form loads, so the old form has to go and the file has
        // to be rewritten before load(). Without the removal, keys from the case before would
        // still count: "411 high" would leave its height to later cases.
        forms::unload_all();
        QFile::remove(settings_file());
        for (const auto& [key, value] : c.stored)
            write_size(key, value);
        setup& main = load();
        EXPECT_EQ(main.height(), twips_to_px(c.height));
        EXPECT_EQ(main.width(), twips_to_px(c.width));
        // A maximised window keeps its place for when it is restored.
        const QPoint place = c.maximised ? main.normalGeometry().topLeft() : main.pos();
        EXPECT_EQ(place, QPoint(twips_to_px(c.left), twips_to_px(c.top)));
        EXPECT_EQ(main.windowState().testFlag(Qt::WindowMaximized), c.maximised);
        // Loading alone must start neither timer; the window has not been shown yet.
        EXPECT_FALSE(main.tmrmain->isActive());
        EXPECT_FALSE(main.tmraddressbook->isActive());
    }
}

// The value 45000 in the top edge is a mark, not a real place. The check for it runs on a resize
// and not on a move, so each round first moves the window, sees it stay there, and then resizes
// it.
TEST_F(MainWindowTest, ATopEdgeOfExactly45000PutsTheWindowBackAtItsFixedPlace) {
    setup& main = shown();
    // In pixels the top is 74, the width 587 and the height 428.
    const QRect fixed(twips_to_px(800), twips_to_px(1110), twips_to_px(8805), twips_to_px(6420));
    // A pixel is 15 twips here: 44985 and 45015 are the nearest tops a window can have.
    for (int top : {44985, 45000, 45015}) {
        SCOPED_TRACE(top);
        main.move(twips_to_px(300), twips_to_px(top));
        settle();
        ASSERT_EQ(main.y(), twips_to_px(top));
        // Ten pixels are enough to cause a resize event. They also keep the width away from the
        // fixed 587, so the last check in the loop can tell an untouched window from a reset one:
        // the round at 45015 starts with 587 left by the round before and ends with 597.
        main.resize(main.width() + 10, main.height());
        settle();
        if (top == 45000) {
            EXPECT_EQ(main.pos(), fixed.topLeft());
            EXPECT_EQ(main.size(), fixed.size());
        } else {
            EXPECT_EQ(main.y(), twips_to_px(top));
            EXPECT_NE(main.size(), fixed.size());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Closing

TEST_F(MainWindowTest, ClosingWithTheSwitchOnStoresPollingAndTheSizeAndEnds) {
    // The row starts at -1, so it is set to 0 first; otherwise the -1 checked below would prove
    // nothing about the closing.
    install->exec("update people set polling = 0 where id = '101'");
    setup& main = shown();
    // In twips this is left 20 * 15 = 300, top 30 * 15 = 450, width 600 * 15 = 9000 and height 450
    // * 15 = 6750, the numbers expected in the settings file.
    main.move(20, 30);
    main.resize(600, 450);
    settle();
    main.close();
    EXPECT_TRUE(program::ending());
    EXPECT_EQ(polling().toInt(), -1);
    EXPECT_EQ(polling("012").toInt(), -1) << "another user's row is left alone";
    EXPECT_EQ(written_size("Height"), "6750");
    EXPECT_EQ(written_size("Width"), "9000");
    EXPECT_EQ(written_size("Left"), "300");
    EXPECT_EQ(written_size("Top"), "450");
}

// Refusing the question must leave no trace, by whichever way the closing began. Nothing may be
// written before the answer is known: no settings file exists afterwards, and the row still says
// -1 although the switch in the window is off.
TEST_F(MainWindowTest, AnsweringNoToTheQuestionKeepsEverythingAsItWas) {
    // The two ways need different calls: close() reports the refusal in its result, while a menu
    // action returns nothing and can be judged by the state of the form alone.
    struct Way {
        const char* what;
        std::function<void(setup&)> close;
    };
    const Way ways[] = {
        {"close box", [](setup& m) { EXPECT_FALSE(m.close()); }},
        {"File, Exit", [](setup& m) { m.menufileexit->trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // The second way needs a new form, since the first one leaves its window open with the
        // switch off.
        forms::unload_all();
        setup& main = shown();
        main.set_schedule_on(false);
        // The script has to exist before the closing starts, as it supplies the answer to the
        // question. It also keeps the box, so that wording, title, buttons and icon can be
        // compared afterwards.
        MessageBoxScript boxes;
        boxes.expect("Email polling has been turned OFF.", QMessageBox::No);
        EXPECT_NO_THROW(way.close(main));
        ASSERT_EQ(boxes.shown().size(), 1u);
        const ui::MessageBoxCall& box = boxes.shown()[0];
        EXPECT_EQ(box.text, "Email polling has been turned OFF.  In this setting, none of your "
                            "emails will be transferred to your pager or fax machine.\n\nAre you "
                            "sure you want to exit?");
        EXPECT_EQ(box.title, "Notavo! Personal Setup");
        EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box.icon, QMessageBox::NoIcon);
        EXPECT_TRUE(forms::loaded<setup>());
        EXPECT_TRUE(main.isVisible());
        EXPECT_FALSE(QFile::exists(settings_file()));
        EXPECT_EQ(polling().toInt(), -1);
    }
}

// The counterpart to the refusal: after a Yes both the switch and the size are stored. Left 45 *
// 15 = 675 and top 105 * 15 = 1575 come from the move, while height and width are still the
// defaults of 434 and 565 pixels, which turn back into 6510 and 8475 without loss.
TEST_F(MainWindowTest, AnsweringYesStoresPollingOffAndTheSizeAndEnds) {
    setup& main = shown();
    main.move(45, 105);
    main.set_schedule_on(false);
    MessageBoxScript boxes;
    boxes.expect("Are you sure you want to exit?", QMessageBox::Yes);
    main.menufileexit->trigger();
    EXPECT_TRUE(program::ending());
    EXPECT_EQ(polling().toInt(), 0);
    EXPECT_EQ(written_size("Left"), "675");
    EXPECT_EQ(written_size("Top"), "1575");
    EXPECT_EQ(written_size("Height"), "6510");
    EXPECT_EQ(written_size("Width"), "8475");
}

// No maximised flag is checked in the file, only the size. The stored width and height fill the
// screen, and that is what makes the next load open the window maximised.
TEST_F(MainWindowTest, AWindowClosedMaximisedOpensMaximisedAgain) {
    setup& main = shown();
    main.showMaximized();
    settle();
    ASSERT_TRUE(main.isMaximized());
    // Taken before the closing, while the window still has its maximised frame. The frame is what
    // gets stored, so the expected values come from frameGeometry() and not from size().
    const QRect taken = main.frameGeometry();
    main.close();
    EXPECT_TRUE(program::ending());
    EXPECT_EQ(written_size("Width"), QString::number(qRound(px_to_twips(taken.width()))));
    EXPECT_EQ(written_size("Height"), QString::number(qRound(px_to_twips(taken.height()))));

    // Drops the closed form so that load() builds a new one from the settings just written.
    forms::unload_all();
    EXPECT_TRUE(load().windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainWindowTest, ARowThatCannotBeStoredIsLoggedAndTheClosingGoesOn) {
    // No row has this id, so storing the switch has nothing to write to. The failure must be
    // logged without keeping the window open, the size must still reach the file, and the row of
    // user 101 must not be touched in its place.
    User::cur_user_id = "999";
    setup& main = shown();
    main.close();
    EXPECT_TRUE(program::ending());
    // At least one entry is asked for, not an exact number.
    EXPECT_GE(logged("setup_form_unload "), 1);
    EXPECT_EQ(written_size("Height"), "6510");
    EXPECT_EQ(polling().toInt(), -1);
}

// ---------------------------------------------------------------------------------------------
// The shell: menus, toolbar, status bar

TEST_F(MainWindowTest, MenusHaveEveryItemWithItsCaptionAndShortcut) {
    // Menu captions need no visible window, so load() is enough here and in the other tests that
    // look at fixed properties.
    setup& main = load();
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // Titles of menus and texts of actions share one list. The ampersand marks the access key and
    // is part of the compared text; an empty shortcut means that the item must have none.
    const Item items[] = {
        {"menufile", "&File", ""},
        {"menufileexit", "E&xit", "Ctrl+X"},
        {"commmenu", "&Action", ""},
        {"commsendunimsg", "Send a &Vavoridiza", ""},
        {"menufileschedule", "&Turn Schedule OFF", "Ctrl+T"},
        {"menuview", "&View", ""},
        {"menuviewfilter", "Filte&r", ""},
        {"menuviewschedule", "Sch&edule", ""},
        {"menuviewcommsetup", "Comm&unications Setup", ""},
        {"menuviewdir", "&Address Book", ""},
        {"viewadmin", "&Administrator Utility", ""},
        {"viewpasswords", "&Passwords", ""},
        {"viewwizard", "&Personal Setup Wizard", ""},
        {"viewvoicemail", "&Voice Mail Setup", ""},
        {"viewemail", "&Email download schedule", ""},
        {"menuhelp", "&Help", ""},
        {"menuhelpcontents", "&Contents", ""},
        {"menuhelpsearch", "&Search for Help on..", ""},
        {"menuhelptech", "&Obtaining Technical Support", ""},
        {"menuhelpabout", "&About Notavo!", "Ctrl+A"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        QString caption, shortcut;
        // A menu's object name belongs to the QMenu and an item's to the QAction, so both types
        // are tried. An entry found as a menu keeps an empty shortcut, which is what the list
        // expects for it.
        if (auto* menu = main.findChild<QMenu*>(item.name)) {
            caption = menu->title();
        } else if (auto* action = main.findChild<QAction*>(item.name)) {
            caption = action->text();
            shortcut = action->shortcut().toString();
        } else {
            // Reports the missing name and goes on, so one run shows the state of the whole list.
            ADD_FAILURE() << "missing";
            continue;
        }
        EXPECT_EQ(caption, item.caption);
        EXPECT_EQ(shortcut, item.shortcut);
    }
    // The count includes separators: four tab items, the separator at index 4, then five tools
    // make 10. In the Help menu the separator at index 3 sets the About item apart.
    const auto view = main.menuview->actions();
    ASSERT_EQ(view.size(), 10);
    EXPECT_TRUE(view[4]->isSeparator());
    EXPECT_EQ(view[4], main.viewbar);
    const auto help = main.menuhelp->actions();
    ASSERT_EQ(help.size(), 5);
    EXPECT_TRUE(help[3]->isSeparator());
}

TEST_F(MainWindowTest, ToolbarButtonsSitAtOddPositionsWithTheirTooltips) {
    setup& main = load();
    const char* tips[] = {
        "Schedule is ON",        "Notavo! VavOridiza",       "Passwords",
        "Personal Setup Wizard", "Record Voice Mail Prompt", "Administrator Utility",
        "On-Line Help",          "Email Download Schedule"};
    // Positions count from 1. Eight buttons stand at the odd positions with seven separators
    // between them, 15 in all, and position / 2 gives the button's place in the list: 1 gives 0, 3
    // gives 1 and 15 gives 7.
    ASSERT_EQ(main.Toolbar1->count(), 15);
    for (int position = 1; position <= 15; ++position) {
        SCOPED_TRACE(position);
        QAction* a = main.Toolbar1->button(position);
        if (position % 2 == 0) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_FALSE(a->isSeparator());
        EXPECT_EQ(a->toolTip(), tips[position / 2]);
        EXPECT_EQ(a->text(), tips[position / 2]) << "the name a screen reader gives the button";
        EXPECT_FALSE(a->icon().isNull());
    }
}

TEST_F(MainWindowTest, TheSwitchShowsInToolbarAndActionMenu) {
    setup& main = load();
    // Kept from the start state, where the switch is on, so the picture can be compared after
    // turning it off and on again.
    const QImage on_image = main.Toolbar1->button(1)->icon().pixmap(24).toImage();
    main.set_schedule_on(false);
    EXPECT_FALSE(main.schedule_on());
    EXPECT_EQ(main.Toolbar1->button(1)->toolTip(), "Schedule is OFF");
    // The tooltip names the present state and the menu item the change it would make, so the two
    // captions always say opposite words.
    EXPECT_EQ(main.menufileschedule->text(), "&Turn Schedule ON");
    EXPECT_NE(main.Toolbar1->button(1)->icon().pixmap(24).toImage(), on_image);
    main.set_schedule_on(true);
    EXPECT_EQ(main.Toolbar1->button(1)->toolTip(), "Schedule is ON");
    EXPECT_EQ(main.menufileschedule->text(), "&Turn Schedule OFF");
    EXPECT_EQ(main.Toolbar1->button(1)->icon().pixmap(24).toImage(), on_image);
}

// The window icon is the program's icon file that the desktop shows; a file that is missing or
// does not render would leave a blank square.
TEST_F(MainWindowTest, TheWindowIconIsTheProgramsIconFile) {
    // Both macros are string literals, joined with the rest into one path when compiling. The file
    // is read from the source tree, independently of how the window gets its icon.
    QSvgRenderer file(QStringLiteral(NOTAVO_SOURCE_DIR "/desktop/" NOTAVO_APP_ID ".svg"));
    ASSERT_TRUE(file.isValid());
    const QIcon icon = load().windowIcon();
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        // Images in different formats compare as unequal, so both sides are brought to ARGB32.
        const QImage shown = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        QImage drawn(size, size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Without the fill, places the drawing leaves open
        // would hold chance values and the comparison would mean nothing.
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        p.setRenderHint(QPainter::Antialiasing);
        file.render(&p);
        p.end();
        EXPECT_EQ(shown, drawn);
        // Two blank images would also be equal, so this asks for a clear corner and a solid centre
        // as well.
        EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(shown.pixelColor(size / 2, size / 2).alpha(), 255);
    }
}

// Traces the resize arithmetic at three window sizes. The tab control takes 0.9656 of the window's
// width and its height less 1725 twips: 8715 x 6420 gives 8415 x 4695.
TEST_F(MainWindowTest, TabControlAndStatusFrameFollowTheWindowSize) {
    setup& main = shown();
    main.resize(twips_to_px(8715), twips_to_px(6420));
    settle();
    EXPECT_EQ(main.usertab->width(), twips_to_px(8415));
    EXPECT_EQ(main.usertab->height(), twips_to_px(4695));
    // The caption strip: T - T / 4575 * 4015 with T = 4695.
    EXPECT_EQ(main.usertab->tabBar()->height(), twips_to_px(4695 - 4695.0 / 4575 * 4015));
    // The status frame ends at W - W / 8715 * 195. At the reference width of 8715 that is 8720 -
    // 200, or 8520 twips, which is 568 pixels; at twice the width the margin doubles to 390.
    const int right = twips_to_px(8520);
    for (QFrame* line : main.MsgBoxLine) {
        EXPECT_EQ(line->x(), twips_to_px(60));
        EXPECT_EQ(line->x() + line->width(), right);
    }
    EXPECT_EQ(main.MsgBoxSide[0]->x(), twips_to_px(60));
    EXPECT_EQ(main.MsgBoxSide[1]->x(), right);
    EXPECT_EQ(main.Picture2->height(), twips_to_px(360));
    EXPECT_TRUE(main.MsgCountLbl->isVisible());
    EXPECT_LE(main.MsgCountLbl->geometry().right(), right);

    main.resize(twips_to_px(17430), twips_to_px(3000));
    settle();
    EXPECT_EQ(main.usertab->width(), twips_to_px(17430 * 0.9656));
    EXPECT_EQ(main.usertab->height(), twips_to_px(3000 - 1725));
    EXPECT_EQ(main.MsgBoxSide[1]->x(), twips_to_px(17430 - 17430 / 8715.0 * 195));

    // Smaller than its parts: nothing refused.
    main.resize(twips_to_px(1500), twips_to_px(1200));
    settle();
    EXPECT_EQ(main.usertab->height(), 0);
    EXPECT_EQ(logged("setup_form_resize "), 0);
}

// ---------------------------------------------------------------------------------------------
// Tab layout

struct Placed {
    const char* name;
    Twips reference; // at a tab control of 8415 x 4575
    Twips doubled;   // at 16830 x 9150
    // Set for labels and the combo box, whose size is not part of the expected layout.
    bool position_only = false;
};

// The lists and frames double, but the buttons stay at 855 x 375 and hang on the right edge of
// their list, 25 twips beyond it. For deloriginator that is 240 + 3135 + 25 - 855 = 2545, and at
// twice the size 480 + 6270 + 25 - 855 = 5920. The button beside it stands 1000 twips further
// left.
const std::vector<Placed> filter_tab{
    {"SSFrame1", {120, 600, 3855, 3855}, {240, 1200, 7710, 7710}},
    {"Label4", {240, 480}, {240, 960}, true},
    {"originatorlist", {240, 840, 3135, 2205}, {480, 1680, 6270, 4410}},
    {"deloriginator", {2545, 3240, 855, 375}, {5920, 6480, 855, 375}},
    {"addoriginator", {1545, 3240, 855, 375}, {4920, 6480, 855, 375}},
    {"SSFrame2", {4080, 600, 4215, 3855}, {8160, 1200, 8430, 7710}},
    {"origlabel", {480, 360, 3495, 375}, {480, 720, 6990, 750}},
    {"allemailbox", {480, 840, 3495, 375}, {480, 1680, 3495, 375}},
    {"somemailbox", {480, 1200, 3495, 375}, {480, 2400, 3495, 375}},
    {"subjectlist", {1080, 1680, 2775, 1425}, {2160, 3360, 5550, 2850}},
    {"delsubjects", {3025, 3240, 855, 375}, {6880, 6480, 855, 375}},
    {"addsubjects", {2025, 3240, 855, 375}, {5880, 6480, 855, 375}},
};
// Here everything scales, place and size alike.
const std::vector<Placed> schedule_tab{
    {"monthview", {120, 720, 3495, 2895}, {240, 1440, 6990, 5790}},
    {"dayview", {3840, 720, 4455, 3705}, {7680, 1440, 8910, 7410}},
    {"SSCommand2", {120, 3840, 3495, 585}, {240, 7680, 6990, 1170}},
};
// Two rules besides plain scaling: Label19 and lblextension stay 1680 twips to the right of their
// captions (240 + 1680 = 1920, 480 + 1680 = 2160), and SSCommand6 keeps its size and is centred in
// SSFrame6, 200 twips below the middle. Its left is (3615 - 2415) / 2 = 600 and its top (1935 -
// 855) / 2 + 200 = 740.
const std::vector<Placed> communications_tab{
    {"SSFrame3", {120, 600, 4455, 3855}, {240, 1200, 8910, 7710}},
    {"Grid1", {360, 840, 3735, 2205}, {720, 1680, 7470, 4410}},
    {"Label18", {360, 600, 735, 255}, {720, 1200, 735, 255}},
    {"Label17", {3360, 600, 255, 255}, {6720, 1200, 255, 255}},
    {"SSCommand5", {3265, 3240, 855, 375}, {7360, 6480, 855, 375}},
    {"SSCommand4", {2265, 3240, 855, 375}, {6360, 6480, 855, 375}},
    {"SSFrame5", {4680, 600, 3615, 1815}, {9360, 1200, 7230, 3630}},
    {"Image1", {3000, 240, 480, 480}, {6000, 480, 480, 480}},
    {"Label7", {240, 840}, {480, 1680}, true},
    {"Label19", {1920, 840}, {2160, 1680}, true},
    {"Label6", {240, 1320}, {480, 2640}, true},
    {"lblextension", {1920, 1320}, {2160, 2640}, true},
    {"SSFrame6", {4680, 2520, 3615, 1935}, {9360, 5040, 7230, 3870}},
    {"SSCommand6", {600, 740, 2415, 855}, {2407.5, 1707.5, 2415, 855}},
};
// Single-line boxes keep their height of 285 twips and most of them widen; Text1 keeps its width
// as well. The two header boxes grow in both directions.
const std::vector<Placed> address_book_tab{
    {"SSFrame7", {120, 600, 2655, 3855}, {240, 1200, 5310, 7710}},
    {"List1", {120, 240, 2415, 2790}, {240, 480, 4830, 5580}},
    {"SSCommand3", {1705, 3340, 855, 375}, {4240, 6680, 855, 375}},
    {"SSCommand1", {705, 3340, 855, 375}, {3240, 6680, 855, 375}},
    {"SSFrame8", {2880, 600, 5415, 3855}, {5760, 1200, 10830, 7710}},
    {"Label14", {120, 240}, {240, 480}, true},
    {"txtname", {1320, 240, 2895, 285}, {2640, 480, 5790, 285}},
    {"Label5", {4440, 240}, {8880, 480}, true},
    {"txtid", {4800, 240, 495, 285}, {9600, 480, 990, 285}},
    {"Text1", {1320, 600, 1815, 285}, {2640, 1200, 1815, 285}},
    {"txtfax", {3720, 600, 1575, 285}, {7440, 1200, 3150, 285}},
    {"txtemailheader", {1320, 1320, 3975, 615}, {2640, 2640, 7950, 1230}},
    {"txtfaxheader", {1320, 2040, 3975, 615}, {2640, 4080, 7950, 1230}},
    {"Label9", {3480, 2760}, {6960, 5520}, true},
    {"txtpagernumber", {4440, 2760, 855, 285}, {8880, 5520, 1710, 285}},
    {"Label1", {3480, 3240}, {6960, 6480}, true},
    {"combomaxlength", {4440, 3240}, {8880, 6480}, true},
};

// Needs the tab in question to be current, since a control on a hidden page is not visible. A
// missing control ends this call and leaves the rest of its table unchecked, but the calling test
// goes on.
void expect_placed(const setup& main, const std::vector<Placed>& controls, bool doubled) {
    for (const Placed& p : controls) {
        SCOPED_TRACE(p.name);
        auto* w = main.findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        const QRect want = px(doubled ? p.doubled : p.reference);
        if (p.position_only)
            EXPECT_EQ(w->pos(), want.topLeft());
        else
            EXPECT_EQ(w->geometry(), want);
    }
}

TEST_F(MainWindowTest, TabsAreLaidOutInProportionToTheTabControl) {
    setup& main = shown();
    struct Tab {
        int index;
        const std::vector<Placed>* controls;
        QString status;
    };
    // Filter last: choosing the tab that is current already lays nothing out.
    const Tab tabs[] = {
        {1, &schedule_tab, "Set up email delivery schedules."},
        {2, &communications_tab, "Edit subject list and text-to-speech option."},
        {3, &address_book_tab, ""},
        {0, &filter_tab, "Indicate which emails are important to you."},
    };
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "twice the reference size" : "reference size");
        // Windows 8715 x 6300 and 17430 x 10875 twips.
        main.resize(doubled ? QSize(1162, 725) : QSize(581, 420));
        settle();
        ASSERT_EQ(main.usertab->width(), twips_to_px(doubled ? 16830 : 8415));
        ASSERT_EQ(main.usertab->height(), twips_to_px(doubled ? 9150 : 4575));
        for (const Tab& tab : tabs) {
            SCOPED_TRACE(tab.index);
            // A marker text shows whether choosing the tab writes a status line. The address book
            // tab must leave it alone, so "before" has to survive there.
            main.MsgCountLbl->setText("before");
            // The pager boxes show for an alphanumeric pager alone.
            if (tab.index == 3) {
                // The loop comes here once for each size, and the box must not get its entries
                // twice.
                if (main.combopagertype->count() == 0)
                    main.combopagertype->addItems({"NONE", "Numeric", "Alphanumeric"});
                main.combopagertype->setCurrentIndex(2);
            }
            main.usertab->setCurrentIndex(tab.index);
            expect_placed(main, *tab.controls, doubled);
            EXPECT_EQ(main.MsgCountLbl->text(), tab.status.isEmpty() ? "before" : tab.status);
            // The tables also serve as a list of what must be hidden: controls of the other three
            // tabs may not show through.
            for (const Tab& other : tabs) {
                if (other.index == tab.index) continue;
                for (const Placed& p : *other.controls)
                    EXPECT_FALSE(main.findChild<QWidget*>(p.name)->isVisible()) << p.name;
            }
        }
        EXPECT_EQ(main.Grid1->columnWidth(0), twips_to_px(doubled ? 5880 : 2940));
        // The layout sets only the place and width of a combo box at most, so its height stays the
        // one its style asks for.
        EXPECT_EQ(main.combomaxlength->height(), main.combomaxlength->sizeHint().height());
    }
    // An error caught inside the layout would show only in the log, so the log is checked as well
    // as the places.
    EXPECT_EQ(logged("setup_usertab_click "), 0);
    EXPECT_EQ(logged("setup_form_resize "), 0);
}

// Null and an empty text are different here: without an extension the id is shown, while an
// extension that is stored but empty gives an empty line.
TEST_F(MainWindowTest, TheUserIdLineShowsTheExtensionWhenThereIsOne) {
    struct Case {
        const char* id;
        QVariant ext; // invalid: Null
        QString shown;
    };
    const Case cases[] = {
        {"101", QVariant(), "101"},
        {"012", QVariant(), "012"},
        {"101", QString("4711"), "4711"},
        {"101", QString(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.ext.toString().toStdString());
        forms::unload_all();
        User::cur_user_id = c.id;
        install->exec("update people set ext = ? where id = ?", {c.ext, QString(c.id)});
        setup& main = shown();
        main.menuviewcommsetup->trigger();
        EXPECT_EQ(main.lblextension->text(), c.shown);
    }
    // Read afresh each time the tab is laid out.
    setup& main = load();
    install->exec("update people set ext = '220' where id = '101'");
    main.resize(main.width() + 15, main.height());
    settle();
    EXPECT_EQ(main.lblextension->text(), "220");
}

// The failed read must not cut the layout short. The status text is set, the frame further down is
// visible and the pointer is back to the arrow, with a single entry in the log.
TEST_F(MainWindowTest, AUserWithoutARowGetsAnEmptyIdLineAndTheFailureIsLogged) {
    User::cur_user_id = "999";
    setup& main = shown();
    main.menuviewcommsetup->trigger();
    EXPECT_EQ(main.lblextension->text(), "");
    EXPECT_EQ(main.MsgCountLbl->text(), "Edit subject list and text-to-speech option.");
    EXPECT_EQ(logged("setup_usertab_click "), 1);
    EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(main.SSFrame6->isVisible());
}

TEST_F(MainWindowTest, ViewItemsSelectTheirTabAndDoNothingForTheCurrentOne) {
    setup& main = shown();
    QAction* items[] = {main.menuviewfilter, main.menuviewschedule, main.menuviewcommsetup,
                        main.menuviewdir};
    // The array is indexed by tab number. The filter tab comes last because it is current at the
    // start, and choosing it first would not count as a change.
    for (int tab : {1, 2, 3, 0}) {
        SCOPED_TRACE(tab);
        items[tab]->trigger();
        EXPECT_EQ(main.usertab->currentIndex(), tab);
        main.MsgCountLbl->setText("unchanged");
        // Stopped so that a second layout of the address book would give itself away by starting
        // the timer again.
        main.tmraddressbook->stop();
        items[tab]->trigger();
        EXPECT_EQ(main.MsgCountLbl->text(), "unchanged");
        EXPECT_FALSE(main.tmraddressbook->isActive());
    }
}

// The loader hangs on the layout and not on the tab change alone, so a resize starts it too. There
// is no settle() after the tab change or the last resize: running events could let the 1 ms timer
// fire before its state is read.
TEST_F(MainWindowTest, TheAddressBookLoaderStartsAtEachLayoutOfItsTab) {
    setup& main = shown();
    EXPECT_FALSE(main.tmraddressbook->isActive());
    main.MsgCountLbl->setText("Indicate which emails are important to you.");
    main.usertab->setCurrentIndex(3);
    EXPECT_TRUE(main.tmraddressbook->isActive());
    EXPECT_EQ(main.tmraddressbook->interval(), 1);
    EXPECT_EQ(main.MsgCountLbl->text(), "Indicate which emails are important to you.");
    main.tmraddressbook->stop();
    main.resize(main.width() + 15, main.height());
    EXPECT_TRUE(main.tmraddressbook->isActive());
}

TEST_F(MainWindowTest, TheDayViewCaptionFollowsTheCalendarOutsideItsOldRange) {
    setup& main = shown();
    for (QDate d : {QDate(2031, 3, 5), QDate(1990, 1, 2)}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        main.monthview->setSelectedDate(d);
        EXPECT_EQ(main.monthview->selectedDate(), d);
        // In the second round the schedule tab is already current and choosing it would do
        // nothing. Going through the filter tab first makes it a real change, so the caption is
        // read after a fresh layout.
        main.menuviewfilter->trigger();
        main.menuviewschedule->trigger();
        EXPECT_EQ(main.dayview->Caption(), QLocale::system().toString(d, QLocale::LongFormat));
    }
}

// A tab chosen in a hidden window leaves status line and extension empty. Showing the window then
// has to lay out the tab that is current by that time, not the first one.
TEST_F(MainWindowTest, NothingIsLaidOutBeforeTheWindowShows) {
    setup& main = load();
    main.usertab->setCurrentIndex(2);
    EXPECT_EQ(main.MsgCountLbl->text(), "");
    EXPECT_EQ(main.lblextension->text(), "");
    main.show();
    settle();
    EXPECT_EQ(main.MsgCountLbl->text(), "Edit subject list and text-to-speech option.");
    EXPECT_EQ(main.lblextension->text(), "101");
}

// ---------------------------------------------------------------------------------------------
// Names for screen readers and tests

TEST_F(MainWindowTest, LabelsNameTheirControlsAndPictureButtonsHaveNames) {
    setup& main = load();
    // The buddy link is what ties a caption to its control for assistive tools. Both Label18 and
    // Label17 point to the grid, as they head two of its columns.
    const std::pair<const char*, const char*> buddies[] = {
        {"Label4", "originatorlist"},
        {"Label18", "Grid1"},
        {"Label17", "Grid1"},
        {"Label7", "Label19"},
        {"Label6", "lblextension"},
        {"Label14", "txtname"},
        {"Label5", "txtid"},
        {"Label12", "Text1"},
        {"Label11", "txtfax"},
        {"Label8", "txtemailaddress"},
        {"Label2", "txtemailheader"},
        {"Label3", "txtfaxheader"},
        {"Label15", "combopagertype"},
        {"Label9", "txtpagernumber"},
        {"Label13", "combopagerservice"},
        {"Label1", "combomaxlength"},
    };
    for (const auto& [label, control] : buddies) {
        SCOPED_TRACE(label);
        auto* l = main.findChild<QLabel*>(label);
        ASSERT_NE(l, nullptr);
        ASSERT_NE(l->buddy(), nullptr);
        EXPECT_EQ(l->buddy()->objectName(), control);
    }
    // This button shows a picture and no text, so the accessible name is all a screen reader has
    // to go by.
    EXPECT_FALSE(main.SSCommand2->accessibleName().isEmpty());
    EXPECT_TRUE(main.SSCommand2->text().isEmpty());
    EXPECT_FALSE(main.SSCommand2->icon().isNull());
    EXPECT_EQ(main.Grid1->columnCount(), 3);
    EXPECT_EQ(main.Grid1->rowCount(), 20);
    EXPECT_FALSE(main.Grid1->horizontalHeader()->isVisible() && main.isVisible());
}

TEST_F(MainWindowTest, EveryControlGoesByItsName) {
    setup& main = load();
    // Names with a number in brackets belong to the control arrays, such as MsgBoxLine(0) for
    // main.MsgBoxLine[0]. They are looked up as plain QWidget, so the test holds whatever class a
    // control has.
    const char* names[] = {"Toolbar1",       "usertab",
                           "Picture2",       "MsgCountLbl",
                           "MsgBoxLine(0)",  "MsgBoxLine(1)",
                           "MsgBoxSide(0)",  "MsgBoxSide(1)",
                           "SSFrame1",       "Label4",
                           "originatorlist", "addoriginator",
                           "deloriginator",  "SSFrame2",
                           "origlabel",      "allemailbox",
                           "somemailbox",    "subjectlist",
                           "addsubjects",    "delsubjects",
                           "monthview",      "dayview",
                           "SSCommand2",     "SSFrame3",
                           "Label18",        "Label17",
                           "Grid1",          "SSCommand4",
                           "SSCommand5",     "SSFrame5",
                           "Image1",         "Label7",
                           "Label19",        "Label6",
                           "lblextension",   "SSFrame6",
                           "SSCommand6",     "SSFrame7",
                           "List1",          "SSCommand1",
                           "SSCommand3",     "SSFrame8",
                           "Label14",        "txtname",
                           "Label5",         "txtid",
                           "Label12",        "Text1",
                           "Label11",        "txtfax",
                           "Label8",         "txtemailaddress",
                           "Label2",         "txtemailheader",
                           "Label3",         "txtfaxheader",
                           "Label15",        "combopagertype",
                           "Label9",         "txtpagernumber",
                           "Label13",        "combopagerservice",
                           "Label1",         "combomaxlength"};
    for (const char* name : names)
        EXPECT_NE(main.findChild<QWidget*>(name), nullptr) << name;
    // Timers are no widgets and need their own lookup. Comparing with the member also makes sure
    // that the name leads to the very object the form uses.
    EXPECT_EQ(main.findChild<QTimer*>("tmrmain"), main.tmrmain);
    EXPECT_EQ(main.findChild<QTimer*>("tmraddressbook"), main.tmraddressbook);
    const QStringList captions = {"Filter", "Schedule", "Communications", "Address Book"};
    ASSERT_EQ(main.usertab->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(main.usertab->tabText(i), captions[i]);
        EXPECT_FALSE(main.usertab->tabIcon(i).isNull());
    }
    EXPECT_EQ(main.SSFrame1->title(), "Originator Criteria");
    EXPECT_EQ(main.SSFrame2->title(), "Subject Criteria");
    EXPECT_EQ(main.SSFrame3->title(), "Call subject list");
    EXPECT_EQ(main.SSFrame5->title(), "Notavo! Access Info");
    EXPECT_EQ(main.SSFrame6->title(), "Text-To-Speech");
    EXPECT_EQ(main.SSCommand6->text(), "Edit Text-To-Speech Settings");
}

} // namespace
