// The voice-mail prompts and modem dialog.
#include "settings/frmadminvm.h"
#include "platform/ui.h"
#include "settings_fixture.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace testsupport;
using namespace settingstest;

namespace {

class AdminVmTest : public SettingsTest {
  protected:
    frmadminvm& dialog() { return opened<frmadminvm>(); }
    bool closed() const { return !forms::is_loaded("frmadminvm"); }
    // Text4 edits the opening prompt, row 181, and Text1 the closing prompt, row 184.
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
    // Escape must not close this dialog, so typed changes are not lost by a stray key.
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
    // Three blanks are a message like any other, so the second refusal is due to the empty Text4
    // alone. At the end the blanks are stored untrimmed.
    type_into(d.Text1, "   ");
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
    // 5 is not among the choices of Combo1, which therefore shows no selection. The rings start at
    // 1, so 4 stands at index 3.
    install->exec("update system set sysfaxcommport = '5', sysintphonerings = '4'");
    frmadminvm& d = dialog();
    EXPECT_TRUE(d.Text4->text().isEmpty());
    EXPECT_EQ(d.Combo1->currentIndex(), -1);
    EXPECT_EQ(d.Combo2->currentIndex(), 3);
    type_into(d.Text4, "Thank you for calling; 'XYZ'");
    // Four characters typed into a box that takes three: the b is dropped, while the semicolon and
    // the quote are accepted.
    type_into(d.txtareacode, "a;'b");
    EXPECT_EQ(d.txtareacode->text(), "a;'");
    d.Combo2->setCurrentIndex(0);
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(install->count("select * from msgfiles where id = 181"), 1);
    EXPECT_EQ(prompt(181), "Thank you for calling; 'XYZ'");
    // Combo1 was left without a selection, and that must not overwrite the stored 5.
    EXPECT_EQ(system("sysfaxcommport").toString(), "5");
    EXPECT_EQ(system("sysintphonerings").toString(), "1");
    EXPECT_EQ(system("sysfaxareacode").toString(), "a;'");
}

QString text_in(QWidget* box) {
    // A box is either a QLineEdit or a QPlainTextEdit. The cast below relies on there being no
    // third kind among the boxes tested.
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

void type_at_end(QWidget* box, const QString& text) {
    box->setFocus();
    // Moves the cursor behind the last character without selecting, so that the typed text is
    // added and replaces nothing.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->end(false);
    else
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Each box whose limit is shorter than its field may hold: a longer stored text (written by
// the server or an older program) is shown whole, typing never makes a text longer than the
// limit, and the text is stored again only when it was edited.
TEST_F(AdminVmTest, ALengthLimitHoldsForTypingNeverForTheStoredText) {
    struct Case {
        const char* name;
        const char* field; // of the system row, or a prompt's id
        int limit;
    };
    // A field that starts with a digit is the id of a prompt in msgfiles, any other a column of
    // the system row. The helpers below choose the table by that.
    const Case cases[] = {{"txtmodemphone", "sysphonenumber", 80},
                          {"txtmodemdial", "sysfaxlocalprefix", 80},
                          {"txtareacode", "sysfaxareacode", 3},
                          {"txtld", "sysfaxlongprefix", 80},
                          {"Text4", "181", 80},
                          {"Text1", "184", 80}};
    const auto stored = [&](const Case& c) {
        const bool prompt_field = QChar(c.field[0]).isDigit();
        return prompt_field ? prompt(QString(c.field).toInt())
                            : system(c.field).toString();
    };
    const auto store = [&](const Case& c, const QString& text) {
        if (QChar(c.field[0]).isDigit())
            install->exec("update msgfiles set text01 = ? where id = ?", {text, c.field});
        else
            install->exec(QString("update system set %1 = ?").arg(c.field), {text});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven characters over the limit: three at the front and limit + 4 sevens. For
        // txtareacode that makes 10 characters where 3 may be typed.
        const QString whole = QString("é;'") + QString(c.limit + 4, QChar(u'7'));
        store(c, whole);
        frmadminvm& d = dialog();
        auto* box = d.findChild<QWidget*>(c.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(ui::typing_limit(box), c.limit);
        EXPECT_EQ(text_in(box), whole);
        // Only the rings changed: every text stays as stored.
        d.Combo2->setCurrentIndex(2);
        click(d.pagerok);
        ASSERT_TRUE(closed());
        EXPECT_EQ(stored(c), whole);
        EXPECT_EQ(system("sysintphonerings").toString(), "3");

        // Typing cannot lengthen it, not even back to its length once it was shortened.
        frmadminvm& again = dialog();
        box = again.findChild<QWidget*>(c.name);
        // The text is already over the limit, so the key must be ignored without cutting what is
        // there.
        type_at_end(box, "x");
        EXPECT_EQ(text_in(box), whole);
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(text_in(box), whole.chopped(1));
        // One character shorter, the text is still six over the limit, so neither key gets in.
        QTest::keyClicks(box, "yz");
        EXPECT_EQ(text_in(box), whole.chopped(1));
        click(again.pagerok);
        ASSERT_TRUE(closed());
        // An edited text is stored as shown, even though it is still longer than could be typed.
        EXPECT_EQ(stored(c), whole.chopped(1));

        // An empty box takes the limit's number of characters and no more.
        frmadminvm& fresh = dialog();
        box = fresh.findChild<QWidget*>(c.name);
        // type_into replaces the long text the box opened with, so the limit counts from an empty
        // box: of limit + 5 keys, the last five are dropped.
        type_into(box, QString(c.limit + 5, QChar(u'w')));
        EXPECT_EQ(text_in(box), QString(c.limit, QChar(u'w')));
        click(fresh.pagerok);
        ASSERT_TRUE(closed());
    }
}

TEST_F(AdminVmTest, ALongPromptIsKeptWhenOnlyTheModemLineChanges) {
    // Seven characters more than the 80 that can be typed into Text4.
    const QString long_prompt = QString(87, QChar(u'a'));
    install->exec("update msgfiles set text01 = ? where id = 181", {long_prompt});
    frmadminvm& d = dialog();
    EXPECT_EQ(d.Text4->text(), long_prompt);
    type_into(d.txtmodemphone, "555-0142");
    // Meanwhile the server writes the closing prompt.
    install->exec("update msgfiles set text01 = 'From the server' where id = 184");
    click(d.pagerok);
    ASSERT_TRUE(closed());
    EXPECT_EQ(prompt(181), long_prompt);
    // Text1 still shows the old closing prompt at OK. It was not edited, so it must not be written
    // over the server's newer text.
    EXPECT_EQ(prompt(184), "From the server");
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0142");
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
    // The update of the system row was not refused itself. It must still be undone, because the
    // prompts and the row are stored together or not at all.
    EXPECT_EQ(system("sysphonenumber").toString(), "555-0100");
    EXPECT_EQ(prompt(181), before);
    // After a refusal the boxes go back to the stored values, so the new opening has to be typed
    // again below.
    EXPECT_EQ(d.txtmodemphone->text(), "555-0100");
    EXPECT_EQ(d.Text4->text(), before);
    type_into(d.Text4, "New opening");
    {
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    // The first refusal leaves the dialog open for another try; the second one closes it.
    EXPECT_TRUE(closed());
}

TEST_F(AdminVmTest, ARefusedRowTakesThePromptsBackWithIt) {
    const QString before = prompt(184);
    frmadminvm& d = dialog();
    type_into(d.Text1, "New closing");
    type_into(d.txtld, "9,1");
    // The opposite case of the test above: the prompt is accepted, the system row is refused, and
    // the prompt has to go back with it.
    refuse("update", "system");
    {
        MessageBoxScript boxes;
        boxes.expect("The settings could not be saved.");
        click(d.pagerok);
    }
    EXPECT_EQ(prompt(184), before);
    EXPECT_EQ(d.Text1->toPlainText(), before);
    allow("update", "system");
    // The refusal put the old prompt back into the box. Without typing again, OK would find no
    // edited prompt to store.
    type_into(d.Text1, "New closing");
    click(d.pagerok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(prompt(184), "New closing");
}

} // namespace
