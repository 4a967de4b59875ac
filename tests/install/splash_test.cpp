/*
 * Checks the splash page velk1, which titlebox brings up modally when the data file has no user
 * and which hands over to velk0 by a timer. The timer's settings are checked and its handler is
 * then called directly, so no test waits the seven seconds.
 */
#include "install/velk0.h"
#include "install/velk1.h"
#include "install_fixture.h"
#include "startup/titlebox.h"
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace testsupport;

using SplashTest = InstallTest;

TEST_F(SplashTest, WaitsSevenSecondsThenTellsOnceAndShowsTheFirstUserPage) {
    auto& splash = page<velk1>();
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_TRUE(splash.Timer1->isSingleShot());
    EXPECT_EQ(splash.Timer1->interval(), 7000);
    EXPECT_EQ(splash.Label2->text(), "VELK");
    EXPECT_EQ(splash.cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);

    // No way out but the timer.
    QTest::keyClick(&splash, Qt::Key_Escape);
    splash.close();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(forms::is_loaded("velk0"));

    MessageBoxScript boxes;
    boxes.expect("As a first time user of Notavo!, you will need to enter some information about "
                 "yourself and your PC.  The next few screens will allow you enter this "
                 "information.  Any of the information you enter may be changed or edited later "
                 "from the Notavo! Personal Setup.");
    // Any modal window now fails the test, since velk0 has to open modeless; the message box goes
    // to the script and not to this hook.
    ui::set_modal_hook(
        [](QWidget* w) { ADD_FAILURE() << "modal " << w->objectName().toStdString(); });
    splash.Timer1_Timer();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Notavo! First Time User");
    EXPECT_EQ(boxes.shown()[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes.shown()[0].icon, QMessageBox::NoIcon);
    // The handler unloads its own page, so the splash reference must not be used from here on.
    EXPECT_FALSE(forms::is_loaded("velk1"));
    // Has to come before form<velk0>(), which would create the page if it were missing and so hide
    // the failure.
    ASSERT_TRUE(forms::loaded<velk0>());
    auto& first = forms::form<velk0>();
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(first.isModal()); // modeless: the only window then
}

TEST_F(SplashTest, TheLoginBoxOfAnEmptyVelkFileShowsTheSplash) {
    ModalScript modals;
    modals.expect("velk1", [](QWidget* w) {
        EXPECT_NE(dynamic_cast<velk1*>(w), nullptr);
        EXPECT_TRUE(w->isVisible());
    });
    forms::form<titlebox>();
    EXPECT_TRUE(modals.done());
}
