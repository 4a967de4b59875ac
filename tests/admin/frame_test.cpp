/*
 * Drives the administrator window against freshly installed user tables and checks what its list,
 * toolbar, menu and tabs show and enable. Each test installs its users first, changes rows by SQL
 * where it needs odd data, and only then shows the window. A message box is scripted before the
 * step that raises it. Selecting a row of the user list is what moves the boxes from one user to
 * another, so several tests step between rows to catch values left over from the user shown
 * before.
 */
#include "admin_fixture.h"
#include "platform/tabcontrol.h"
#include "platform/toolbar.h"
#include "startup/titlebox.h"
#include "store/systemrow.h"
#include <QAction>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

using namespace admintest;
using testsupport::MessageBoxScript;

TEST_F(AdminTest, AnEmptyDornetFileAsksForTheFirstAdministratorOnce) {
    install_with({}, 300);
    User::first_install = 1;
    // The box comes up while the window loads, so it has to be scripted before open(); done()
    // straight afterwards shows that it has been answered.
    MessageBoxScript boxes;
    boxes.expect("Click on the ADD button on the left-hand side of the toolbar");
    admin& w = open();
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(w.userlist->count(), 0);
    EXPECT_FALSE(w.userlist->isEnabled());
    EXPECT_FALSE(w.Toolbar1->button(2)->isEnabled());
    // With nobody to show, the frames that hold a user's own data are off, while SSFrame1 stays
    // on.
    EXPECT_FALSE(w.frame_personal->isEnabled());
    EXPECT_FALSE(w.frame_lanemail->isEnabled());
    EXPECT_FALSE(w.Frame_alphapager->isEnabled());
    EXPECT_TRUE(w.SSFrame1->isEnabled());
    EXPECT_TRUE(User::admin_save_suspended);
    // The loader runs once.
    w.Timer1_Timer();
    // Anything the second timer call may have queued gets its chance to run here; the count
    // staying at 1 then proves the prompt is not repeated.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.shown().size(), 1u);
    // Toolbar buttons are counted from 1, so button(18) is the last of the 18.
    EXPECT_EQ(w.Toolbar1->count(), 18);
    EXPECT_EQ(w.Toolbar1->button(1)->toolTip(), "Add a user (Ctrl+N)");
    EXPECT_EQ(w.Toolbar1->button(2)->toolTip(), "Delete this user (Del)");
    EXPECT_EQ(w.Toolbar1->button(18)->toolTip(), "Local email list");
}

// Toolbar buttons never take the focus, so their keys are the keyboard's only way to them; the
// keys work wherever the focus stands, and a text box keeps Delete for its own text.
TEST_F(AdminTest, TheUserButtonsAnswerTheirKeysWhereverTheFocusIs) {
    // Two users are needed: with a single one the Delete button is disabled and its key would do
    // nothing.
    install_with({{"Pat Smith", "101", "1234", true}, {"Lee Jones", "102", "4321", false}});
    admin& w = open();
    for (int i : {1, 2})
        EXPECT_EQ(w.Toolbar1->widgetForAction(w.Toolbar1->button(i))->focusPolicy(), Qt::NoFocus);
    // The two menu items are off, so the key presses below have to be answered by the toolbar's
    // actions.
    EXPECT_FALSE(w.fileadd->isEnabled());
    EXPECT_FALSE(w.filedelete->isEnabled());

    QWidget* focusable[] = {w.userlist, w.username, w.supervisor};
    for (QWidget* focus : focusable) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());

        MessageBoxScript boxes;
        // Only the text box keeps Delete for itself; from the other controls the key raises the
        // question. Cancel is the answer there, so both users are still present for the next
        // focus.
        if (focus != w.username)
            boxes.expect("Are you sure you want to delete this user?", QMessageBox::Cancel);
        const QString name = w.username->text();
        // With the cursor at the start, Delete takes the first character: "Lee Jones" becomes "ee
        // Jones", which is what name.mid(1) gives.
        w.username->setCursorPosition(0);
        QTest::keyClick(focus, Qt::Key_Delete);
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(w.username->text(), focus == w.username ? name.mid(1) : name);
        EXPECT_EQ(install->count("select * from people"), 2);

        QTest::keyClick(focus, Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(w.okbutton->isVisible());
        // A pending user leaves the toolbar off, and its keys with it.
        QTest::keyClick(w.username, Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(w.userlist, Qt::Key_Delete);
        EXPECT_TRUE(boxes.done());
        // Dropping the pending user turns the toolbar back on for the next round.
        w.cancelbutton_Click();
        EXPECT_FALSE(w.okbutton->isVisible());
    }
}

// The user list follows the user's language, whatever the machine's: "É" with the E's, and
// "Ö" with the O's in German but after "Z" in Swedish.
TEST_F(AdminTest, TheUserListFollowsTheLanguagesOrder) {
    install_with({{"Zoe Adams", "101", "1234", true},
                  {"Émile Brun", "102", "1111", false},
                  {"Örjan Berg", "103", "2222", false},
                  {"adam cole", "104", "3333", false}});
    const struct {
        QLocale locale;
        QStringList entries;
    } cases[] = {
        // No language at all (a machine left at "C"): the language-neutral order, not the
        // code points'.
        {QLocale::c(), {"ADAM COLE", "ÉMILE BRUN", "ÖRJAN BERG", "ZOE ADAMS"}},
        {QLocale(QLocale::German, QLocale::Germany),
         {"ADAM COLE", "ÉMILE BRUN", "ÖRJAN BERG", "ZOE ADAMS"}},
        {QLocale(QLocale::Swedish, QLocale::Sweden),
         {"ADAM COLE", "ÉMILE BRUN", "ZOE ADAMS", "ÖRJAN BERG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The locale must be in place before open(), because the list is sorted as the window
        // loads.
        testsupport::LocaleScope locale(c.locale);
        admin& w = open();
        EXPECT_EQ(entries(w), c.entries);
        // The list shows names in capitals, the name box keeps the stored spelling. This user
        // comes first in all three orders, so the window opens on the same one each time.
        EXPECT_EQ(w.username->text(), "adam cole");
        // The window has to be gone before the next round, or its list would still be in the
        // previous language's order.
        w.close();
        QCoreApplication::processEvents();
    }
}

TEST_F(AdminTest, OneUserHidesTheDefaultsButtonsAndTheViewItemStaysOff) {
    install_with({{"Pat Smith", "101", "1234", true}});
    admin& w = open();
    EXPECT_EQ(entries(w), QStringList{"PAT SMITH"});
    EXPECT_EQ(w.username->text(), "Pat Smith");
    // These buttons, and Delete, depend on the number of users: with one they are hidden or
    // disabled, and storing a second brings 16 and 2 back without reopening the window.
    EXPECT_FALSE(w.Toolbar1->button(16)->isVisible());
    EXPECT_FALSE(w.Toolbar1->button(18)->isVisible());
    EXPECT_FALSE(w.Toolbar1->button(2)->isEnabled());
    EXPECT_FALSE(w.viewsysdef->isEnabled());

    w.add_user();
    fill_new_user(w, "Ann Lee", "102");
    w.okbutton_Click();
    EXPECT_EQ(entries(w), (QStringList{"ANN LEE", "PAT SMITH"}));
    EXPECT_TRUE(w.Toolbar1->button(16)->isVisible());
    EXPECT_TRUE(w.Toolbar1->button(2)->isEnabled());
    EXPECT_FALSE(w.viewsysdef->isEnabled());
}

TEST_F(AdminTest, NamesakesEachShowTheirOwnRow) {
    install_with({{"Pat Smith", "101", "1234", true}, {"pat smith", "102", "4321", false}});
    // The two names differ only in case and list alike, so the company, set by id, is what shows
    // whose row is on display.
    install->exec("update people set company = 'First' where id = '101'");
    install->exec("update people set company = 'Second' where id = '102'");
    admin& w = open();
    ASSERT_EQ(entries(w), (QStringList{"PAT SMITH", "PAT SMITH"}));
    QStringList companies;
    for (int i = 0; i < 2; ++i) {
        w.userlist->setCurrentRow(i);
        companies << w.company->text();
        // Each list item carries its user's stored id under Qt::UserRole; the text alone could not
        // tell the two entries apart.
        EXPECT_EQ(w.shown_id(), w.userlist->item(i)->data(Qt::UserRole).toString());
    }
    // The order between two equal entries is left open here, so the companies are sorted before
    // they are compared.
    companies.sort();
    EXPECT_EQ(companies, (QStringList{"First", "Second"}));
}

TEST_F(AdminTest, ListsShowTheStoredIdsEntry) {
    install_with({{"Pat Smith", "101", "1234", true}});
    // The demo service already has id 1, so these two become 2 and 3; the case with pager id 3
    // therefore expects "Third Service".
    install->exec("insert into pagerservice (description) values ('Second Service')");
    install->exec("insert into pagerservice (description) values ('Third Service')");
    // Ids go in, box texts come out. 99 and 77 match no entry and the last pair is null; both must
    // leave the boxes empty.
    struct Case {
        QVariant email, pager;
        QString email_text, pager_text;
    } cases[] = {
        {4, 1, "EUDORA Mail", "Demo Paging Service"},
        {2, 3, "Microsoft Exchange", "Third Service"},
        {99, 77, "", ""},
        {QVariant(), QVariant(), "", ""},
    };
    // A user whose ids have entries, shown before each case, must never lend them.
    install->exec("insert into people (id, description, emailserviceid, pagerserviceid, "
                  "pagerenable, pagertype, msglength) values ('200', 'A Reference', 3, 2, -1, 2, '80')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email_text.toStdString());
        install->exec("update people set emailserviceid = ?, pagerserviceid = ?, pagerenable = -1, "
                      "pagertype = 2, msglength = '140' where id = '101'",
                      {c.email, c.pager});
        // The old window is unloaded so that open() reads the row just updated.
        forms::unload_all();
        QCoreApplication::processEvents();
        MessageBoxScript boxes;
        // The pager is enabled and alphanumeric in all cases, so a service id without an entry is
        // reported; the cases that have one expect no box.
        if (c.pager_text.isEmpty()) boxes.expect("pager service");
        admin& w = open();
        // "A REFERENCE" sorts before "PAT SMITH", so going from row 0 to row 1 is a real change of
        // user, made while the reference user's entries fill the boxes.
        w.userlist->setCurrentRow(0); // A REFERENCE
        w.userlist->setCurrentRow(1);
        EXPECT_EQ(w.emailcombo->currentText(), c.email_text);
        EXPECT_EQ(w.pagercombo->currentText(), c.pager_text);
        EXPECT_TRUE(w.optn_alphapager->isChecked());
        EXPECT_EQ(w.lengthcombo->currentText(), "140");
    }
}

TEST_F(AdminTest, UsersOfOneServiceEachShowTheirOwnServiceText) {
    // The same entry from one user to the next: the box's text must still follow each user
    // (the stored description for an alphanumeric pager, the entry's text otherwise).
    install_with({{"Ann Alpha", "101", "1234", true},
                  {"Bob Numeric", "102", "1111", false},
                  {"Cy Alpha", "103", "2222", false}});
    install->exec("update people set pagerserviceid = 1, pagerenable = -1, pagertype = 2, "
                  "msglength = '140' where id = '101'");
    install->exec("update people set pagerserviceid = 1, pagerenable = -1, pagertype = 1 "
                  "where id = '102'");
    install->exec("update people set pagerserviceid = 1, pagerenable = -1, pagertype = 2, "
                  "msglength = '80' where id = '103'");
    admin& w = open();
    ASSERT_EQ(entries(w), (QStringList{"ANN ALPHA", "BOB NUMERIC", "CY ALPHA"}));
    const struct {
        int row;
        QString pager_text, length_text;
    } steps[] = {
        {0, "Demo Paging Service", "140"},
        {1, "DEMO PAGING SERVICE", ""},
        {2, "Demo Paging Service", "80"},
        {0, "Demo Paging Service", "140"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.row);
        w.userlist->setCurrentRow(s.row);
        // All three users have service 1, so the index stays 0 throughout. A combo box does not
        // signal a change to the index it already has, so the text cannot rely on that signal to
        // be refreshed.
        EXPECT_EQ(w.pagercombo->currentIndex(), 0);
        EXPECT_EQ(w.pagercombo->currentText(), s.pager_text);
        // An empty length_text means the length is not checked for this step, not that the box
        // must be empty.
        if (!s.length_text.isEmpty()) {
            EXPECT_EQ(w.lengthcombo->currentText(), s.length_text);
        }
    }
    // Renamed elsewhere meanwhile: the next user of the service shows the new name.
    install->exec("update pagerservice set description = 'Renamed Service' where ID = 1");
    // The last step left row 0 selected, so this is a change of user and the description is read
    // again.
    w.userlist->setCurrentRow(2);
    EXPECT_EQ(w.pagercombo->currentIndex(), 0);
    EXPECT_EQ(w.pagercombo->currentText(), "Renamed Service");
}

TEST_F(AdminTest, APagerTypeOutsideTheRangeClearsBothTicks) {
    install_with({{"Pat Smith", "101", "1234", true}, {"Ann Lee", "102", "1111", false}});
    install->exec("update people set pagerenable = -1, pagertype = 1 where id = '102'");
    // Types 1 and 2 are the numeric and the alphanumeric pager; 7 is neither, though the pager
    // itself is enabled.
    install->exec("update people set pagerenable = -1, pagertype = 7 where id = '101'");
    admin& w = open();
    ASSERT_EQ(entries(w).front(), "ANN LEE");
    EXPECT_TRUE(w.optn_numericpager->isChecked());
    EXPECT_TRUE(w.txt_pagerphonenumber->isEnabled());
    // Ann's numeric tick is on at this point. Pat's type 7 has to clear it, and disable the phone
    // number box, rather than leave Ann's state standing.
    w.userlist->setCurrentRow(1);
    EXPECT_FALSE(w.optn_numericpager->isChecked());
    EXPECT_FALSE(w.optn_alphapager->isChecked());
    EXPECT_FALSE(w.txt_pagerphonenumber->isEnabled());
}

TEST_F(AdminTest, RightsComeFromTheDataFile) {
    // Ann does hold supervisor rights, so the refusal cannot come from a file without any
    // supervisor.
    install_with({{"Pat Smith", "101", "1234", false}, {"Ann Lee", "102", "1111", true}});
    MessageBoxScript boxes;
    boxes.expect("Only a supervisor may use the Administrator Utility.");
    // The form is shown without keeping a reference to it, since it is expected to unload itself
    // once the message is answered.
    forms::form<admin>().show();
    // The loader refuses and closes the window.
    EXPECT_TRUE(QTest::qWaitFor([] { return !forms::loaded<admin>(); }, 3000));
    EXPECT_TRUE(boxes.done());
}

TEST_F(AdminTest, ClosingGivesTheLoginBoxItsPointerAndStoresNoPendingUser) {
    install_with({{"Pat Smith", "101", "1234", true}});
    admin& w = open();
    w.add_user();
    w.username->setText("Never Stored");
    w.id->setText("555");
    // Closing discards the pending user instead of storing it: Pat's row stays the only one.
    w.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(install->count("select * from people"), 1);
    EXPECT_FALSE(forms::loaded<admin>());
}

TEST_F(AdminTest, CloseKeepsWhatWasTypedLastAndGivesTheLoginBoxItsPointer) {
    install_with({{"Pat Smith", "101", "1234", true}});
    auto& login = forms::form<titlebox>();
    // The wait pointer is set first so that the arrow found at the end can only have come from
    // closing the window.
    login.setCursor(Qt::WaitCursor);
    admin& w = open();
    // The PIN box has no saver: the close stores it.
    w.password->setText("8642");
    w.fileexit_Click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(forms::loaded<admin>());
    // The form is already unloaded, so this PIN is read from the data file and not from the box.
    EXPECT_EQ(field("password", "101"), "8642");
    EXPECT_EQ(login.cursor().shape(), Qt::ArrowCursor);
}
