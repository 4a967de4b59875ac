// The Administrator Utility as its openers show it: the SUPERVISOR bootstrap of the login box.
#include "admin/admin.h"
#include "platform/forms.h"
#include "startup/User.h"
#include "startup/titlebox.h"
#include "support/fixture.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace testsupport;

namespace {
class OpenersTest : public SessionTest {};
} // namespace

// The install holds one user without supervisor rights, which is the state that lets the name
// SUPERVISOR through the login box. The test then creates a supervisor and tries the same name
// again.
TEST_F(OpenersTest, TheSupervisorBootstrapMakesTheFirstSupervisorAndClosesBehindIt) {
    TempInstall install(100, {{"Lee Jones", "101", "4321", false}});
    titlebox& login = forms::form<titlebox>();
    ASSERT_TRUE(show_and_activate(&login));
    MessageBoxScript boxes;
    boxes.expect("Please take a moment to enter information about the person who will be the");
    ModalScript modal;
    // The callback is registered before the login click because the admin form opens out of that
    // click. It ends with close() so that control can return to the login box.
    modal.expect("admin", [&](QWidget* w) {
        auto* a = static_cast<admin*>(w);
        a->Timer1_Timer();
        EXPECT_EQ(a->userlist->count(), 1);
        a->add_user();
        // Nobody holds the right yet, so add_user ticks the supervisor box by itself.
        EXPECT_TRUE(a->supervisor->isChecked());
        a->username->setText("New Boss");
        a->id->setText("200");
        a->emailname->setText("boss@example.com");
        a->txtpop3host->setText("pop");
        a->txtpop3acctname->setText("boss");
        a->okbutton_Click();
        a->close();
    });
    login.username->setText("supervisor");
    login.password->setText("x");
    login.okbutton_Click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(modal.done());
    EXPECT_TRUE(boxes.done());
    // A ticked supervisor box is stored as -1, not 1.
    EXPECT_EQ(install.scalar("select supervisor from people where id = '200'").toInt(), -1);
    // Now that somebody holds the right, the bootstrap is closed.
    boxes.expect("You may not log in as SUPERVISOR.");
    login.username->setText("SUPERVISOR");
    login.okbutton_Click();
    EXPECT_TRUE(boxes.done());
}
