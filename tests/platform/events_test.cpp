/*
 * Checks the events helpers, which attach handlers for focus, key release and double-click to Qt
 * widgets, mostly against a real, active window. The fixture gives the first text box the focus
 * before a test registers its handlers, so the counters start from a known state. Tests then move
 * the focus for real or send hand-made events, and compare how often the handlers ran. The main
 * rule tested is that focus counts as lost only when another control in the same window takes it.
 */
#include "platform/events.h"
#include "platform/ui.h"
#include "support/hooks.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using testsupport::leave_field;
using testsupport::show_and_activate;

namespace {

// A window with two text boxes and a list, shown and active.
class FocusWindow : public ::testing::Test {
  protected:
    // The ASSERT lines end the setup early, and googletest then skips the test body, so a test
    // never runs without the window active and the focus on the first box.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        first = new QLineEdit(window.get());
        first->setObjectName("first");
        second = new QLineEdit(window.get());
        second->setObjectName("second");
        list = new QListWidget(window.get());
        list->addItems({"one", "two", "three"});
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(list);
        ASSERT_TRUE(show_and_activate(window.get()));
        first->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(first->hasFocus());
    }

    // Owns the widgets below through Qt parenting; the raw pointers are valid only as long as this
    // window lives.
    std::unique_ptr<QWidget> window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QListWidget* list = nullptr;
};

// Answers the next real message box with its default button, once it shows.
void answer_next_real_box() {
    // Polls every 10 ms from the event loop, so it must be armed before the box opens and needs a
    // running loop to fire. Until a message box is the active modal widget, a tick does nothing
    // and the timer keeps going.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopping before the click keeps a later tick from answering a second box.
            // deleteLater is used because the timer is still emitting its signal here.
            timer->stop();
            timer->deleteLater();
            box->button(QMessageBox::Ok)->click();
        }
    });
    timer->start();
}

// Lets a real message box show in place of the hook.
struct RealMessageBoxes {
    // The old hook is read in the initializer list, before the body clears it, so the destructor
    // can put it back even when an ASSERT leaves the test early.
    RealMessageBoxes() : saved(ui::message_box_hook()) { ui::set_message_box_hook(nullptr); }
    ~RealMessageBoxes() { ui::set_message_box_hook(saved); }
    ui::MessageBoxHook saved;
};

} // namespace

TEST_F(FocusWindow, LostFocusRunsWhenTheFocusMovesToAnotherControl) {
    int lost = 0, second_lost = 0;
    events::on_lost_focus(first, [&] { ++lost; });
    events::on_lost_focus(second, [&] { ++second_lost; });
    leave_field(first, second);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(second_lost, 0);
    EXPECT_TRUE(second->hasFocus());
    leave_field(second, list);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(second_lost, 1);
}

TEST_F(FocusWindow, LostFocusDoesNotRunWhenAnotherWindowTakesTheFocus) {
    int lost = 0, got = 0;
    events::on_lost_focus(first, [&] { ++lost; });
    // Registered after the setup gave this box the focus, so that first arrival is not counted and
    // got stays 0 until a new one.
    events::on_got_focus(first, [&] { ++got; });
    QWidget other;
    auto* box = new QLineEdit(&other);
    (void)box;
    ASSERT_TRUE(show_and_activate(&other));
    EXPECT_FALSE(window->isActiveWindow());
    EXPECT_EQ(lost, 0);
    ASSERT_TRUE(show_and_activate(window.get()));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(got, 0) << "coming back from another window is no new focus";
    leave_field(first, second);
    EXPECT_EQ(lost, 1);
}

TEST_F(FocusWindow, ARefusalMessageFromTheHandlerDoesNotTriggerItAgain) {
    RealMessageBoxes real;
    int lost = 0;
    events::on_lost_focus(first, [&] {
        ++lost;
        // The timer comes first, since nothing after a blocking modal box would run until the box
        // is closed.
        answer_next_real_box();
        ui::msg_box("You must enter a value!");
        first->setFocus();
    });
    leave_field(first, second);
    EXPECT_EQ(lost, 1);
    // The offscreen platform has no window manager to give the window back after the box.
    ASSERT_TRUE(show_and_activate(window.get()));
    EXPECT_TRUE(first->hasFocus());
    // Runs the event loop a little longer, so that a delayed second call of the handler would show
    // up in the count.
    QTest::qWait(20);
    EXPECT_EQ(lost, 1);
}

TEST_F(FocusWindow, FocusGoingNowhereIsNoLostFocus) {
    int lost = 0;
    events::on_lost_focus(first, [&] { ++lost; });
    // Leaves no widget with the focus, so there is no control that took it over.
    first->clearFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(lost, 0);
}

TEST_F(FocusWindow, AControlThatNeverHadTheFocusLosesNone) {
    // The handler of the first box puts the focus back before the second box got it.
    int second_lost = 0;
    events::on_lost_focus(first, [&] { first->setFocus(); });
    events::on_lost_focus(second, [&] { ++second_lost; });
    leave_field(first, second);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(second_lost, 0);
}

struct ReasonCase {
    Qt::FocusReason reason;
    bool runs;
};

// googletest finds this by argument lookup and uses it in failure messages, for example "reason 1
// runs" for Qt::TabFocusReason.
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << "reason " << int(c.reason) << (c.runs ? " runs" : " does not run");
}

class FocusReasons : public FocusWindow, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(FocusReasons, OnlyAMoveWithinTheWindowCounts) {
    int lost = 0;
    events::on_lost_focus(first, [&] { ++lost; });
    // The focus is already on the second box, as Qt has it when it tells the first.
    second->setFocus(Qt::OtherFocusReason);
    // The real move above may already have run the handler, so only the events sent by hand below
    // are counted.
    lost = 0;
    // The box has really lost the focus by now, so it is told of a new arrival before the loss; a
    // control that never had the focus loses none. sendEvent delivers at once and leaves the
    // actual focus widget unchanged.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(first, &in);
    QFocusEvent out(QEvent::FocusOut, GetParam().reason);
    QCoreApplication::sendEvent(first, &out);
    EXPECT_EQ(lost, GetParam().runs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reasons, FocusReasons,
                         ::testing::Values(ReasonCase{Qt::TabFocusReason, true},
                                           ReasonCase{Qt::BacktabFocusReason, true},
                                           ReasonCase{Qt::MouseFocusReason, true},
                                           ReasonCase{Qt::ShortcutFocusReason, true},
                                           ReasonCase{Qt::OtherFocusReason, true},
                                           ReasonCase{Qt::ActiveWindowFocusReason, false},
                                           ReasonCase{Qt::PopupFocusReason, false}));

TEST_F(FocusWindow, AMoveToAnotherWindowIsNoLostFocusWhateverTheReason) {
    int lost = 0;
    events::on_lost_focus(first, [&] { ++lost; });
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);
    ASSERT_TRUE(show_and_activate(&other));
    elsewhere->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), elsewhere);
    // The same pair of events with the Tab reason counts as a loss in FocusReasons. Here the focus
    // widget is in another window, so the count must stay 0.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(first, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(first, &out);
    EXPECT_EQ(lost, 0);
}

TEST_F(FocusWindow, GotFocusRunsEachTimeTheFocusArrives) {
    int got = 0;
    events::on_got_focus(second, [&] { ++got; });
    leave_field(first, second);
    EXPECT_EQ(got, 1);
    leave_field(second, first);
    second->setFocus(); // by code
    EXPECT_EQ(got, 2);
}

TEST_F(FocusWindow, KeyUpRunsOnReleaseButNotOnRepeat) {
    std::vector<int> keys;
    events::on_key_up(first, [&](QKeyEvent* e) { keys.push_back(e->key()); });
    QTest::keyClick(first, Qt::Key_5);
    ASSERT_EQ(keys, std::vector<int>{Qt::Key_5});
    EXPECT_EQ(first->text(), "5");
    // The last argument marks the release as auto-repeat, as sent while a key is held down.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_6, Qt::NoModifier, "6", true);
    QCoreApplication::sendEvent(first, &repeat);
    // A press alone adds nothing: the list still holds only Key_5 until the release below adds
    // Key_7.
    QTest::keyPress(first, Qt::Key_7);
    EXPECT_EQ(keys.size(), 1u);
    QTest::keyRelease(first, Qt::Key_7);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_5, Qt::Key_7}));
}

TEST_F(FocusWindow, DoubleClickRunsOnAListAndOnABox) {
    int on_list = 0, on_box = 0;
    events::on_double_click(list, [&] { ++on_list; });
    events::on_double_click(first, [&] { ++on_box; });
    // Row 1 is "two". The rectangle is in viewport coordinates, and the viewport is the widget
    // that receives a list's mouse events, so the clicks go there and not to the list itself.
    const QRect item = list->visualItemRect(list->item(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(on_list, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(on_list, 1) << "a single click is no double-click";
    QTest::mouseDClick(first, Qt::LeftButton, Qt::NoModifier, first->rect().center());
    EXPECT_EQ(on_box, 1);
}

TEST_F(FocusWindow, HandlersShareOneHelperPerControl) {
    const auto children = [&] {
        return first->findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    // A line edit may have children of its own, so the test compares with the count before the
    // first registration. Five registrations of four kinds may add just one child.
    const auto before = children();
    int a = 0, b = 0;
    events::on_lost_focus(first, [&] { ++a; });
    events::on_lost_focus(first, [&] { ++b; });
    events::on_got_focus(first, [] {});
    events::on_key_up(first, [](QKeyEvent*) {});
    events::on_double_click(first, [] {});
    EXPECT_EQ(children(), before + 1);
    // Sharing the helper must not let the second handler replace the first: one loss runs both.
    leave_field(first, second);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}
