// The new-user defaults dialog.
#include "settings/frmsysdef.h"
#include "settings_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

// Checks the new-user defaults dialog, where a choice in a list is stored at once and typed text
// waits for the next store, by a choice, OK or Cancel. A choice is made through this helper
// because setCurrentIndex alone does not emit activated, the signal a user's choice gives. The
// checks compare the system row with what is shown, and refusing updates of that row brings out
// the failure paths.
void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

class SysDefTest : public SettingsTest {
  protected:
    frmsysdef& dialog() { return opened<frmsysdef>(); }
    bool closed() const { return !forms::is_loaded("frmsysdef"); }
    // The values go into the SQL text rather than being bound, so that "NULL" becomes a real null.
    void set_defaults(const char* email, const char* pager, const char* voice) {
        install->exec(QString("update system set defemailserviceid = %1, defpagerserviceid = %2, "
                              "defvoicetypeid = %3")
                          .arg(email, pager, voice));
    }
};

TEST_F(SysDefTest, StoredValuesSelectTheirEntriesAndOthersNone) {
    // Services are found by ID and voices by position: email "3" is index 2, voice "9" is index 9.
    // Nulls and values without an entry, such as voice "10" in a list of ten, give -1.
    const struct {
        const char *email, *pager, *voice;
        int email_index, pager_index, voice_index;
    } cases[] = {{"1", "1", "0", 0, 0, 0},
                 {"3", "1", "9", 2, 0, 9},
                 {"NULL", "NULL", "NULL", -1, -1, -1},
                 {"0", "2", "10", -1, -1, -1},
                 {"99", "-1", "-1", -1, -1, -1}};
    for (const auto& c : cases) {
        set_defaults(c.email, c.pager, c.voice);
        refuse("update", "system"); // opening and leaving store nothing
        frmsysdef& d = dialog();
        EXPECT_EQ(d.emailcombo->currentIndex(), c.email_index) << c.email;
        EXPECT_EQ(d.pagercombo->currentIndex(), c.pager_index) << c.pager;
        EXPECT_EQ(d.voicecombo->currentIndex(), c.voice_index) << c.voice;
        click(d.Command1);
        EXPECT_TRUE(closed());
        // The next round's set_defaults updates the same row and would otherwise be refused.
        allow("update", "system");
    }
    EXPECT_EQ(install->count("select * from zError"), 0);
}

TEST_F(SysDefTest, TheListsShowTheirTablesInOrder) {
    frmsysdef& d = dialog();
    ASSERT_EQ(d.voicecombo->count(), 10);
    EXPECT_EQ(d.voicecombo->itemText(0), "Peter");
    EXPECT_EQ(d.voicecombo->itemText(9), "Julia");
    EXPECT_EQ(d.emailcombo->count(), 5);
    EXPECT_EQ(d.emailcombo->itemText(2), "Internet Mail (POP3/SMTP)");
    EXPECT_EQ(d.pagercombo->itemText(0), "Demo Paging Service");
    EXPECT_EQ(d.Text8->echoMode(), QLineEdit::Password);
}

TEST_F(SysDefTest, ServicesAreKeptByTheirIds) {
    // ID 3 leaves a gap, so its entry at index 1 shows that IDs are stored, not positions.
    install->exec("insert into pagerservice (ID, description) values (3, 'Third')");
    set_defaults("3", "3", "0");
    frmsysdef& d = dialog();
    EXPECT_EQ(d.pagercombo->currentIndex(), 1);
    choose(d.pagercombo, 0);
    EXPECT_EQ(system("defpagerserviceid").toInt(), 1);
    choose(d.pagercombo, 1);
    EXPECT_EQ(system("defpagerserviceid").toInt(), 3);
    // The keyboard chooses too.
    d.pagercombo->setFocus();
    QTest::keyClick(d.pagercombo, Qt::Key_Up);
    EXPECT_EQ(system("defpagerserviceid").toInt(), 1);
}

TEST_F(SysDefTest, AChoiceStoresAtOnceWithThePendingTextAndCancelKeepsBoth) {
    set_defaults("NULL", "NULL", "NULL");
    frmsysdef& d = dialog();
    type_into(d.txtcompanydef, "Acme \"Q\"; Ltd");
    choose(d.voicecombo, 3);
    EXPECT_EQ(system("defvoicetypeid").toInt(), 3);
    EXPECT_EQ(system("defcompany").toString(), "Acme \"Q\"; Ltd");
    // Storing the voice must not turn the unset email service into a value.
    EXPECT_FALSE(system("defemailserviceid").isValid());
    type_into(d.Text3, "Springfield");
    type_into(d.Text8, "12ab56");
    // Command2 is Cancel, which stores the text still pending and does not take the earlier voice
    // choice back.
    click(d.Command2);
    EXPECT_TRUE(closed());
    EXPECT_EQ(system("defaddress3").toString(), "Springfield");
    EXPECT_EQ(system("defpassword").toString(), "12ab56");
    EXPECT_EQ(system("defvoicetypeid").toInt(), 3);
}

TEST_F(SysDefTest, ARefusedChoiceGoesBackToTheStoredOne) {
    set_defaults("3", "1", "2");
    frmsysdef& d = dialog();
    type_into(d.Text4, "555-0111");
    refuse("update", "system");
    {
        MessageBoxScript boxes;
        boxes.expect("The setting could not be saved.");
        choose(d.emailcombo, 0);
    }
    EXPECT_EQ(d.emailcombo->currentIndex(), 2);
    // The typed text belonged to the same refused store, so it goes back with the choice.
    EXPECT_EQ(d.Text4->text(), "");
    EXPECT_EQ(logged("frmsysdef_emailcombo_click "), 1);
    EXPECT_EQ(system("defemailserviceid").toInt(), 3);
}

TEST_F(SysDefTest, ARefusedOkOrCancelIsToldAndTheNextPressCloses) {
    for (bool ok : {true, false}) {
        frmsysdef& d = dialog();
        type_into(d.txtcompanydef, "Never stored");
        refuse("update", "system");
        QPushButton* button = ok ? d.Command1 : d.Command2;
        {
            MessageBoxScript boxes;
            boxes.expect("The settings could not be saved.");
            click(button);
        }
        // The first refusal keeps the dialog open with the stored values shown; the second closes
        // it, so a lasting failure cannot trap the user.
        ASSERT_FALSE(closed());
        EXPECT_EQ(d.txtcompanydef->text(), "");
        type_into(d.txtcompanydef, "Again");
        {
            MessageBoxScript boxes;
            boxes.expect("The settings could not be saved.");
            click(button);
        }
        EXPECT_TRUE(closed());
        EXPECT_EQ(system("defcompany").toString(), "");
        allow("update", "system");
    }
}

} // namespace
