// The whole installation as a new installer goes through it, splash to first login.
#include "install/velk0.h"
#include "install/velk1.h"
#include "install/velk3.h"
#include "install/velk4.h"
#include "install/velk5.h"
#include "install/velk6.h"
#include "install/velk7.h"
#include "install_fixture.h"
#include "personal/setup.h"
#include "startup/titlebox.h"
#include "support/printserver.h"
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

using namespace testsupport;

namespace {

// Fills in the wizard through its real windows. A handler runs while its window is open, so every
// script must be in place before the first window loads.
class EndToEndTest : public InstallTest {
  protected:
    // Runs the chain from the login box's first load; dial_up chooses the road.
    void run_installation(bool dial_up) {
        PrintServer printers;
        // ASSERT returns from this helper alone, not from the test that called it; the caller's
        // own check for the setup form stops the test after a failure here.
        ASSERT_TRUE(printers.running()) << printers.failure().toStdString();
        MessageBoxScript boxes;
        boxes.expect("As a first time user of Notavo!");
        boxes.expect("Since this is your first time using the Notavo! Personal Setup",
                     QMessageBox::No);
        ModalScript modals;
        modals.expect("velk1", [](QWidget* w) {
            // Called by hand so that the test need not wait for the timer; the first user page
            // must be up straight after it.
            static_cast<velk1*>(w)->Timer1_Timer();
            auto& first = forms::form<velk0>();
            EXPECT_TRUE(first.isVisible());
            first.username->setText("Jo Smith");
            first.idtext->setText("123");
            first.passwordtext->setText("0123");
            click(first.nextbutton);
        });
        modals.expect("velk2", [](QWidget* w) { click(static_cast<InstallPage*>(w)->nextbutton); });
        modals.expect("velk3", [dial_up](QWidget* w) {
            auto* p = static_cast<velk3*>(w);
            if (dial_up) {
                // The roads end in different people rows: this choice is read back as
                // emailserviceid 4, the Option1 branch as 3.
                p->emailcombo->setCurrentIndex(p->emailcombo->findText("EUDORA Mail"));
            } else {
                p->Option1->setChecked(true);
                p->emailname->setText("jo@example.com");
                p->txtpop3host->setText("pop.example.com");
                p->txtpop3acctname->setText("jo");
            }
            click(p->nextbutton);
        });
        if (dial_up)
            modals.expect("velk7", [](QWidget* w) {
                auto* p = static_cast<velk7*>(w);
                // The values 1 and 30 are read back at the end as pollmin 90, that is 1 x 60 + 30,
                // on an active schedule row. The other road never meets this page and leaves that
                // row inactive at 15.
                p->Combo1->setCurrentIndex(p->Combo1->findText("1"));
                p->Combo2->setCurrentIndex(p->Combo2->findText("30"));
                click(p->nextbutton);
            });
        modals.expect("velk4", [](QWidget* w) {
            auto* p = static_cast<velk4*>(w);
            click(p->optn_numericpager);
            p->txt_pagerphonenumber->setText("555-0144");
            p->alertstring->setText("123");
            click(p->nextbutton);
        });
        modals.expect("velk5", [](QWidget* w) {
            auto* p = static_cast<velk5*>(w);
            p->txtmodemphone->setText("555-0155");
            p->Combo1->setCurrentIndex(1);
            p->txtareacode->setText("617");
            // An index, not a value: 3 is the fourth entry, and the login box handler below finds
            // 4 stored as the ring count.
            p->Combo2->setCurrentIndex(3);
            click(p->nextbutton);
        });
        modals.expect("velk6", [](QWidget* w) {
            auto* p = static_cast<velk6*>(w);
            p->Text4->setText("Thank you for calling Acme.");
            click(p->nextbutton);
        });
        modals.expect("titlebox", [this](QWidget* w) {
            auto* box = static_cast<titlebox*>(w);
            EXPECT_EQ(box->username->text(), "Jo Smith");
            EXPECT_EQ(box->password->text(), "0123");
            EXPECT_TRUE(box->remlogin->isChecked());
            // The whole installation is there for another program to see.
            PlainConnection other(install->data_path());
            // A separate connection sees only committed data, so these checks hold only if the
            // wizard commits before it opens the login box.
            EXPECT_EQ(other.count("people where id = '123' and supervisor <> 0"), 1);
            EXPECT_EQ(other.count("SchInterval where Peopleid = '123'"), 11);
            EXPECT_EQ(other.text("select text01 from msgfiles where id = 181"),
                      "Thank you for calling Acme.");
            EXPECT_EQ(other.text("select sysintphonerings from system"), "4");
            EXPECT_EQ(other.text("select pagernumber from people"), "555-0144");
            click(box->okbutton);
        });
        // Loading the login box is what starts the chain: the handlers above, the login click
        // included, run inside this one call. Both scripts must therefore be used up when it
        // returns.
        forms::form<titlebox>();
        EXPECT_TRUE(modals.done());
        EXPECT_TRUE(boxes.done());
    }
};

} // namespace

// The main paths, on the SQLite file and on the PostgreSQL server alike.
using EndToEndOnBothEngines = testsupport::OnBothEngines<EndToEndTest>;
INSTANTIATE_TEST_SUITE_P(BothEngines, EndToEndOnBothEngines, ::testing::ValuesIn(testsupport::both_engines),
                         testsupport::engine_name);

// Both roads run in one test, each on an installation of its own, so the loop body has to put back
// the state that SetUp made for the first.
TEST_P(EndToEndOnBothEngines, BothRoadsEndAtTheFirstLogin) {
    for (bool dial_up : {true, false}) {
        SCOPED_TRACE(dial_up ? "dial-up" : "24-hour");
        run_installation(dial_up);
        // Checked before forms::form, which would load the form itself and hide a login that never
        // opened it.
        ASSERT_TRUE(forms::loaded<setup>());
        auto& main = forms::form<setup>();
        EXPECT_EQ(User::cur_user_id, "123");
        {
            // A new user has no e-mail password yet: the loader asks for it.
            MessageBoxScript boxes;
            boxes.expect("Please take a moment to enter your email password.");
            ModalScript modals;
            modals.expect("frmpassword");
            main.tmrmain_Timer();
        }
        ASSERT_GE(main.originatorlist->count(), 1);
        EXPECT_EQ(main.originatorlist->item(0)->text(), "**ANY EMAIL ORIGINATOR**");
        PlainConnection other(install->data_path());
        EXPECT_EQ(other.text("select emailserviceid from people"), dial_up ? "4" : "3");
        EXPECT_EQ(other.text("select active || ' ' || pollmin from SchInterval where schID = -1"),
                  dial_up ? "-1 90" : "0 15");

        // The next start goes straight to the login box.
        forms::unload_all();
        // Carries out pending deleteLater calls now, since no event loop is running to do it, so
        // that old forms are gone before the login box loads again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModalScript none;
        forms::form<titlebox>();
        EXPECT_TRUE(forms::loaded<titlebox>());
        EXPECT_TRUE(none.done());

        // A fresh installation for the other road.
        forms::unload_all();
        // The database is closed before the installation that holds its data goes away, and the
        // user state is cleared for the next road. The steps after that follow InstallTest::SetUp.
        basCommon::app_db.reset();
        User::reset_all();
        install.reset();
        install.emplace(100);
        User::data_path = install->data_path();
        basCommon::app_db = Database::open(User::data_path);
        delivered_system = system_fields();
    }
}
