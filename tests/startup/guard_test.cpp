// The top-level failure guard of the application object the tests run in.
#include "app/application.h"
#include "platform/error.h"
#include "startup/basCommon.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>

using namespace testsupport;

class GuardTest : public SessionTest {};

namespace {
// The click is delivered as an event of its own: a throw from a mouse or key click would also
// leave behind the copies of the input event that Qt's own frames make on the way (they are
// built without exception support), which the sanitizer run's leak check reports.
void press(QPushButton* button) {
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    QCoreApplication::processEvents();
}
} // namespace

TEST_F(GuardTest, AFailureEscapingAHandlerIsLoggedAndShownOnceAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<NotavoApplication*>(QCoreApplication::instance()), nullptr);
    TempInstall install;
    basCommon::app_db = Database::open(install.data_path());
    QWidget window;
    auto* button = new QPushButton("Go", &window);
    QObject::connect(button, &QPushButton::clicked,
                     [] { throw AppError(err::NoCurrentRecord, "No current record."); });
    auto* shortcut = new QShortcut(QKeySequence("Ctrl+G"), &window);
    QObject::connect(shortcut, &QShortcut::activated, [] {
        throw AppError(err::ItemNotFound, "Item not found in this collection.");
    });
    ASSERT_TRUE(show_and_activate(&window));

    struct Case {
        const char* what;
        std::function<void()> act;
        QString shown;
    };
    const std::vector<Case> cases{
        {"button", [&] { press(button); }, "3021: No current record."},
        {"shortcut", [&] { QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier); },
         "3265: Item not found in this collection."},
        {"timer",
         [] {
             QTimer::singleShot(0, [] { throw std::runtime_error("bad thing"); });
             QCoreApplication::processEvents();
         },
         "3000: bad thing"},
    };
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxScript boxes;
        boxes.expect(c.shown);
        c.act();
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(install.count("select * from zError where errFunction = 'unhandled '"), ++rows);
    }
    // The program goes on: the same button works again.
    MessageBoxScript boxes;
    boxes.expect("3021");
    press(button);
    EXPECT_TRUE(boxes.done());
}
