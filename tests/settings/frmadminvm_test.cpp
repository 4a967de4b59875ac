// The voice-mail prompts and modem dialog.
#include "settings/frmadminvm.h"
#include "settings_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

// Checks the voice mail prompts and modem dialog, whose OK stores two tables together: the prompts
// in msgfiles, rows 181 (Text4) and 184 (Text1), and the modem fields in the system row. Either
// both are stored or neither is, and after a refusal the fields show the stored values again. The
// failure checks open the dialog first, then refuse one table's update and look at the other.
class AdminVmTest : public SettingsTest {
  protected:
    frmadminvm& dialog() { return opened<frmadminvm>(); }
    bool closed() const { return !forms::is_loaded("frmadminvm"); }
    QString prompt(int id) const {
        return install->scalar("select text01 from msgfiles where id = ?", {id}).toString();
    }
};

TEST_F(AdminVmTest, OpensWithThePromptsAndTheModemLine) {
    install->exec("update system set sysfaxcommport = '2', sysintphonerings = '10'");
    frmadminvm& d = dialog();
    EXPECT_EQ(d.windowTitle(), "Voice Mail Prompts");
    EXPECT_EQ(d.Text4->text(), prompt(181));
    EXPECT_EQ(d.Text1->toPlainText(), prompt(184));
    EXPECT_EQ(d.txtmodemphone->text(), "555-0100");
    EXPECT_EQ(d.Combo1->currentText(), "2");
    EXPECT_EQ(d.Combo2->currentText(), "10");
    // Escape would close an ordinary QDialog, but has to leave this one open.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(closed());
}

TEST_F(AdminVmTest, BothPromptsMustBeGivenBlanksCount) {
    frmadminvm& d = dialog();
    d.Text1->clear();
    {
        MessageBoxScript boxes;
        boxes.expect("You must enter a message for each prompt.");
        click(d.pagerok);
    }
    EXPECT_FALSE(closed());
    // Blanks are enough for Text1, so the second refusal comes from the emptied Text4 alone.
    d.Text1->setPlainText("   ");
    d.Text4->clear();
    {
        MessageBoxScript boxes;
        boxes.expect("You must enter a message for each prompt.");
        click(d.pagerok);
    }
    type_into(d.Text4, "Hi");
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(prompt(181), "Hi");
    EXPECT_EQ(prompt(184), "   ");
}

TEST_F(AdminVmTest, AMissingPromptIsAddedAndTheModemFieldsStoredAsTyped) {
    install->exec("delete from msgfiles where id = 181");
    install->exec("update system set sysfaxcommport = '5', sysintphonerings = '4'");
    frmadminvm& d = dialog();
    EXPECT_TRUE(d.Text4->text().isEmpty());
    // "5" is not among the entries of Combo1, so nothing is selected; OK must then leave the
    // stored "5" alone. Combo2 counts from 1, so "4" is index 3 and index 0 stores "1".
    EXPECT_EQ(d.Combo1->currentIndex(), -1);
    EXPECT_EQ(d.Combo2->currentIndex(), 3);
    type_into(d.Text4, "Thank you for calling; 'XYZ'");
    type_into(d.txtareacode, "a;'b");
    // The field takes three characters, so the fourth is dropped.
    EXPECT_EQ(d.txtareacode->text(), "a;'");
    d.Combo2->setCurrentIndex(0);
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(install->count("select * from msgfiles where id = 181"), 1);
    EXPECT_EQ(prompt(181), "Thank you for calling; 'XYZ'");
    EXPECT_EQ(system("sysfaxcommport").toString(), "5");
    EXPECT_EQ(system("sysintphonerings").toString(), "1");
    EXPECT_EQ(system("sysfaxareacode").toString(), "a;'");
}

TEST_F(AdminVmTest, TheClosingPromptIsHeldToEightyCharacters) {
    frmadminvm& d = dialog();
    // QPlainTextEdit has no length limit of its own, unlike QLineEdit, so the 80 is checked by
    // putting in 100. Characters count, not bytes.
    d.Text1->setPlainText(QString(100, QChar(u'é')));
    EXPECT_EQ(d.Text1->toPlainText().size(), 80);
    EXPECT_EQ(d.Text4->maxLength(), 80);
    EXPECT_EQ(d.txtmodemphone->maxLength(), 80);
}

TEST_F(AdminVmTest, ARefusedPromptLeavesTheRowAsItWasToo) {
    const QString before = prompt(181);
    frmadminvm& d = dialog();
    type_into(d.Text4, "New opening");
    type_into(d.txtmodemphone, "555-0142");
    refuse("update", "msgfiles");
    {
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    ASSERT_FALSE(closed());
    EXPECT_EQ(logged("frmadminvm_pagerok_click "), 1);
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0100");
    EXPECT_EQ(prompt(181), before);
    EXPECT_EQ(d.txtmodemphone->text(), "555-0100");
    EXPECT_EQ(d.Text4->text(), before);
    {
        // The refusal still stands, so this OK fails as well, yet the second failure in a row
        // closes the dialog instead of holding the user in it.
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    EXPECT_TRUE(closed());
}

TEST_F(AdminVmTest, ARefusedRowTakesThePromptsBackWithIt) {
    const QString before = prompt(184);
    frmadminvm& d = dialog();
    d.Text1->setPlainText("New closing");
    type_into(d.txtld, "9,1");
    refuse("update", "system");
    {
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    EXPECT_EQ(prompt(184), before);
    EXPECT_EQ(d.Text1->toPlainText(), before);
    // Lifting the refusal lets the same entry through, so the failed OK has left nothing behind
    // that blocks a later one.
    allow("update", "system");
    d.Text1->setPlainText("New closing");
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(prompt(184), "New closing");
}

} // namespace
