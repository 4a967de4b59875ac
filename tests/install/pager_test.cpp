/*
 * Plays the user on the pager page velk4: ticks, typed text and list choices go in through its
 * widgets, and the outcome is read back from the widgets, the person's row and the message boxes.
 * The fixture begins an installation first, because the row with id 123 that the tests read
 * belongs to it. Reads through install see what the open installation has written so far, while
 * plain() looks from outside and finds no people yet. Boxes and modal pages are announced to a
 * script before the click that brings them up.
 */
#include "install/velk4.h"
#include "install_fixture.h"
#include "support/printserver.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace testsupport;

namespace {

class PagerTest : public InstallTest {
  protected:
    // The base SetUp runs first because install->folder() is needed for the ini file. The mailbox
    // written here is the one that the message about a refused printer names later.
    void SetUp() override {
        InstallTest::SetUp();
        QFile ini(install->folder() + "/notavo-install.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Support]\nMailbox=help@example.org\n");
        ini.close();
        begin_installation();
    }
    // A column name can't be bound as a parameter, so it is put into the SQL text; pass literals
    // only. NULL and an empty string both come back as "", so tests that must tell them apart use
    // quote() in their own query.
    QString stored(const char* field) const {
        return install->scalar(QString("select %1 from people where id = '123'").arg(field))
            .toString();
    }
    // A text that is not in the list gives index -1, which clears the choice instead of failing
    // here.
    static void choose(QComboBox* list, const QString& text) {
        list->setCurrentIndex(list->findText(text));
    }
    // True needs both the disabled state and the grey base colour. A false result therefore shows
    // that one of the two is missing, not that the box is enabled and white.
    static bool grey(QWidget* w) {
        return !w->isEnabled() && w->palette().color(QPalette::Base) == QColor(192, 192, 192);
    }
    // Next with the pager page's printer installation expected to succeed.
    void next_to_modem_page(velk4& p) {
        // The server lives as long as this helper, which covers the click that installs the
        // printer. A failing ASSERT leaves the helper alone, and the calling test runs on.
        PrintServer server;
        ASSERT_TRUE(server.running()) << server.failure().toStdString();
        ModalScript modals;
        modals.expect("velk5");
        click(p.nextbutton);
        EXPECT_TRUE(modals.done());
    }
};

} // namespace

TEST_F(PagerTest, OpensWithBothTicksClearAndTheListsFilled) {
    // The row says alphanumeric (2), yet both ticks must open clear: the stored number is carried
    // into the two number boxes, the stored type is not carried into the ticks.
    install->exec("update people set pagertype = 2, pagernumber = '555-0111' where id = '123'");
    auto& p = page<velk4>();
    EXPECT_FALSE(p.optn_numericpager->isChecked());
    EXPECT_FALSE(p.optn_alphapager->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{p.txt_pagerphonenumber, p.alertstring,
                                                      p.lengthcombo, p.pagercombo, p.pagerphone})
        EXPECT_TRUE(grey(w)) << w->objectName().toStdString();
    EXPECT_EQ(p.lbl_pagerid->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(p.txt_pagerphonenumber->text(), "555-0111");
    EXPECT_EQ(p.pagerphone->text(), "555-0111");
    EXPECT_EQ(p.lengthcombo->count(), 8);
    EXPECT_EQ(p.lengthcombo->itemText(7), "2000");
    EXPECT_EQ(p.lengthcombo->currentIndex(), -1);
    EXPECT_EQ(p.pagercombo->count(), 1);
    EXPECT_EQ(p.pagercombo->currentIndex(), -1);
}

TEST_F(PagerTest, TheTicksCascadeAndStoreThePagerType) {
    auto& p = page<velk4>();
    // Without an active window QApplication::focusWidget() is null, and the focus check below
    // could not hold.
    ASSERT_TRUE(show_and_activate(&p));
    click(p.optn_numericpager);
    EXPECT_EQ(stored("pagertype"), "1");
    EXPECT_FALSE(grey(p.alertstring));
    EXPECT_EQ(QApplication::focusWidget(), p.txt_pagerphonenumber);
    EXPECT_EQ(p.lbl_pagerphonenumber->palette().color(QPalette::WindowText), QColor(0, 0, 0));

    // The ticks exclude each other but may both be clear. The stored type goes 1, then 2 with this
    // click, then 0 when the same box is clicked again.
    click(p.optn_alphapager);
    EXPECT_FALSE(p.optn_numericpager->isChecked());
    EXPECT_TRUE(grey(p.alertstring));
    EXPECT_FALSE(grey(p.pagerphone));
    EXPECT_EQ(stored("pagertype"), "2");

    click(p.optn_alphapager);
    EXPECT_EQ(stored("pagertype"), "0");
    EXPECT_TRUE(grey(p.pagerphone));
    // The handlers' writes are part of the open installation, so another connection still counts
    // no people.
    EXPECT_EQ(plain().count("people"), 0);
}

TEST_F(PagerTest, HandlersWriteAtOnceUnlessSaveIsSuspended) {
    auto& p = page<velk4>();
    click(p.optn_numericpager);
    p.txt_pagerphonenumber->setText("555-0122");
    p.alertstring->setText("911");
    EXPECT_EQ(stored("numberalert"), "911");
    EXPECT_EQ(stored("pagernumber"), "555-0122");
    click(p.optn_alphapager);
    choose(p.lengthcombo, "240");
    EXPECT_EQ(stored("msglength"), "240");

    // The widgets still change while the flag is set, but the row must keep 240 and 2 from the
    // steps before.
    User::admin_save_suspended = true;
    choose(p.lengthcombo, "80");
    click(p.optn_alphapager);
    EXPECT_EQ(stored("msglength"), "240");
    EXPECT_EQ(stored("pagertype"), "2");
    // The flag is static and outlives the test. The checks above are EXPECTs, which do not leave
    // the test early, so this reset is reached after a failed comparison too.
    User::admin_save_suspended = false;
}

TEST_F(PagerTest, AFailingHandlerStoreIsLoggedUnderItsLabelAndTold) {
    // The trigger refuses updates of people, so the tick's handler reaches the database and fails
    // there.
    install->exec("create trigger refuse before update on people begin "
                  "select raise(abort, 'no room'); end");
    auto& p = page<velk4>();
    MessageBoxScript boxes;
    boxes.expect("The installation could not save this page: ");
    click(p.optn_numericpager);
    EXPECT_TRUE(boxes.done());
    EXPECT_TRUE(p.isVisible());
    // The row is no part of the installation: a Cancel, which the message offers, keeps it.
    EXPECT_EQ(unwritten_error_rows(), 1u);
    // Ok rolls the installation back, so people is empty again, while the error row held aside
    // until now is found in the table.
    boxes.expect("Are you sure you wish to cancel?", QMessageBox::Ok);
    click(p.cancel_button());
    EXPECT_TRUE(program::ending());
    EXPECT_EQ(plain().count("people"), 0);
    // The space before the closing quote belongs to the logged label; the comparison finds no row
    // without it.
    EXPECT_EQ(plain().count("zError where errFunction = 'Admin_optn_numericpager_click '"), 1);
}

TEST_F(PagerTest, NextChecksTheTickedGroupInOrder) {
    struct Case {
        const char* tick;
        const char* phone;
        const char* alert;
        bool service, length;
        const char* id;
        const char* message;
        const char* focus;
    };
    // The first row leaves both numeric boxes empty and expects the phone message, which proves
    // that the phone is checked before the alert string. The alphanumeric rows lack one entry
    // each: the service, the length, then the ID.
    const Case cases[] = {
        {"optn_numericpager", "", "", false, false, "",
         "You must enter the phone number of your numeric pager.", "txt_pagerphonenumber"},
        {"optn_numericpager", "555", "", false, false, "",
         "You must enter the numeric alert string you would like to receive.", "alertstring"},
        {"optn_alphapager", "", "", false, true, "x",
         "You must select a pager service from the list box.", "pagercombo"},
        {"optn_alphapager", "", "", true, false, "x",
         "You must select a maximum message length from the list provided.", "lengthcombo"},
        {"optn_alphapager", "", "", true, true, "", "You must enter the ID of your pager.",
         "pagerphone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto& p = page<velk4>();
        ASSERT_TRUE(show_and_activate(&p));
        // The table holds object names, so the box is looked up by name; the focus is compared by
        // name as well.
        click(p.findChild<QCheckBox*>(c.tick));
        p.txt_pagerphonenumber->setText(c.phone);
        p.alertstring->setText(c.alert);
        if (c.service) p.pagercombo->setCurrentIndex(0);
        if (c.length) choose(p.lengthcombo, "160");
        p.pagerphone->setText(c.id);
        MessageBoxScript boxes;
        boxes.expect(c.message);
        click(p.nextbutton);
        EXPECT_TRUE(boxes.done());
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
        EXPECT_TRUE(p.isVisible());
        // The next case needs a new page with clear ticks. On a page left loaded, the click on a
        // box already ticked would clear it.
        forms::unload_all();
    }
}

TEST_F(PagerTest, NoPagerNeedsNoCheckAndKeepsTheService) {
    install->exec("update people set pagerserviceid = 1 where id = '123'");
    auto& p = page<velk4>();
    // No tick is set and nothing is filled in, so Next must go straight to the printer and the
    // next page. It writes type 0 and leaves the service column at 1.
    next_to_modem_page(p);
    EXPECT_EQ(stored("pagertype"), "0");
    EXPECT_EQ(stored("pagerserviceid"), "1");
}

TEST_F(PagerTest, AServiceOnlyLookedAtIsNeverStored) {
    auto& p = page<velk4>();
    click(p.optn_alphapager);
    p.pagercombo->setCurrentIndex(0);
    choose(p.lengthcombo, "80"); // a write of the row while a service is chosen
    // quote() returns the text NULL for a NULL column, which keeps it distinct from an empty
    // string.
    EXPECT_EQ(install->scalar("select quote(pagerserviceid) from people").toString(), "NULL");
    click(p.optn_numericpager);
    p.txt_pagerphonenumber->setText("555-0123");
    p.alertstring->setText("42");
    next_to_modem_page(p);
    // Joining a NULL with || makes the whole result NULL; quote() prevents that, so both columns
    // can be compared in one string.
    EXPECT_EQ(install->scalar("select pagertype || ',' || quote(pagerserviceid) from people")
                  .toString(),
              "1,NULL");
}

TEST_F(PagerTest, TheServiceIsStoredByItsId) {
    install->exec("delete from pagerservice");
    // The gaps keep IDs and positions apart: the third service stands at index 2 and has ID 9, so
    // a stored index or row count would show.
    for (int id : {1, 4, 9})
        install->exec("insert into pagerservice (ID, description) values (?, ?)",
                      {id, QString("Service %1").arg(id)});
    auto& p = page<velk4>();
    click(p.optn_alphapager);
    p.pagercombo->setCurrentIndex(2);
    choose(p.lengthcombo, "80");
    // setText works on a greyed box too, so the numeric box now holds a value that must not win
    // over the pager ID.
    p.txt_pagerphonenumber->setText("stale number");
    p.pagerphone->setText("PAGER-7");
    next_to_modem_page(p);
    EXPECT_EQ(stored("pagerserviceid"), "9");
    EXPECT_EQ(stored("pagertype"), "2");
    EXPECT_EQ(stored("pagernumber"), "PAGER-7"); // the ticked kind's box
    EXPECT_EQ(stored("msglength"), "80");
}

TEST_F(PagerTest, AnEmptyServiceTableAlwaysStopsAnAlphanumericPager) {
    install->exec("delete from pagerservice");
    auto& p = page<velk4>();
    EXPECT_EQ(p.pagercombo->count(), 0);
    click(p.optn_alphapager);
    // Length and ID are filled in, which leaves the service as the one thing Next can object to.
    // An empty list can't offer a choice, so its index stays at -1.
    choose(p.lengthcombo, "80");
    p.pagerphone->setText("1");
    MessageBoxScript boxes;
    boxes.expect("You must select a pager service from the list box.");
    click(p.nextbutton);
    EXPECT_TRUE(boxes.done());
}

TEST_F(PagerTest, AFailedPrinterInstallationKeepsThePageAndOkTriesAgain) {
    auto& p = page<velk4>();
    click(p.optn_numericpager);
    p.txt_pagerphonenumber->setText("555-0133");
    p.alertstring->setText("77");
    {
        // The block ends this server before the next one starts; the same page then meets an
        // absent, a refusing and a working server in turn.
        PrintServer none(PrintServer::Kind::Absent);
        MessageBoxScript boxes;
        boxes.expect("Printer Driver Installation Failed");
        click(p.nextbutton);
        // An ASSERT, because the lines below read the first box shown and need it to exist.
        ASSERT_TRUE(boxes.done());
        EXPECT_EQ(boxes.shown()[0].text, "Printer Driver Installation Failed");
        EXPECT_EQ(boxes.shown()[0].title, "Error!");
        EXPECT_TRUE(p.isVisible());
        EXPECT_EQ(stored("pagertype"), "1");
    }
    {
        PrintServer refusing(PrintServer::Kind::Refusing);
        ASSERT_TRUE(refusing.running()) << refusing.failure().toStdString();
        MessageBoxScript boxes;
        boxes.expect("An attempt to set up the Notavo! Fax Printer has failed.  Please notify "
                     "help@example.org.");
        click(p.nextbutton);
        ASSERT_TRUE(boxes.done());
        EXPECT_EQ(boxes.shown()[0].title, "Error!");
        EXPECT_TRUE(p.isVisible());
    }
    // Two failed attempts must not leave a busy cursor on the page, which stays in use.
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
    next_to_modem_page(p);
    EXPECT_FALSE(forms::is_loaded("velk4"));
}

TEST_F(PagerTest, AFailedStoreLeavesThePrinterUntried) {
    auto& p = page<velk4>();
    install->exec("create trigger refuse before update on people begin "
                  "select raise(abort, 'no room'); end");
    PrintServer none(PrintServer::Kind::Absent); // a tried printer would say so
    MessageBoxScript boxes;
    boxes.expect("The installation could not save this page: ");
    // With no tick set there is nothing to check, so Next goes on to the store at once.
    click(p.nextbutton);
    EXPECT_TRUE(boxes.done());
    // Exactly one box proves the order: had the printer been tried after the failed store, the
    // absent server would have brought up a second one.
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(p.isVisible());
}
