// The speech test dialog: what reaches the user's row, and what the spoken test is given.
#include "platform/forms.h"
#include "platform/speech.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "support/hooks.h"
#include "support/pulse.h"
#include "support/session.h"
#include "wizard/frmttstest.h"
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using namespace testsupport;

namespace {

// Works the speech test dialog by mouse and keyboard and checks two results: the voice columns of
// the user's row in people, and the values handed to basCommon for the spoken test. SetUp gives
// the two users of the same name different values, so reading or writing the wrong row shows up.
// Each test then calls open(), acts on the controls and reads the row with stored(). The voice is
// stored as soon as it is chosen, while a moved slider is stored when it is left, on OK or before
// the spoken test.
class TtsDialogTest : public UserSessionTest {
  protected:
    // Two users share a name; the second one is logged in.
    TtsDialogTest()
        : UserSessionTest(
              {{"Lee Jones", "101", "1111", false}, {"Lee Jones", "012", "2222", false}}, "012",
              "Lee Jones") {}
    void SetUp() override {
        ASSERT_TRUE(PrivatePulse::shared().running()) << "the private sound server did not start";
        UserSessionTest::SetUp();
        set_row("101", 3, 120, 110, 9);
        set_row("012", 4, 150, 100, 10);
    }
    // An invalid QVariant is bound as null, which is how a test empties a column. The id goes in
    // as text so that "012" keeps its leading zero.
    void set_row(const char* id, QVariant voice, QVariant speed, QVariant pitch, QVariant volume) {
        install->exec("update people set voicetypeid = ?, voicespeed = ?, voicepitch = ?, "
                      "voicevolume = ? where id = ?",
                      {voice, speed, pitch, volume, QString(id)});
    }
    QVariant stored(const char* field, const char* id = "012") {
        // A column name cannot be a bound parameter, so it is put into the statement itself; only
        // the id is bound.
        return install->scalar(QString("select %1 from people where id = ?").arg(field),
                               {QString(id)});
    }
    frmttstest& open() {
        auto& d = forms::form<frmttstest>();
        // The dialog has to be the active window, or focus changes and key presses would not reach
        // its controls.
        EXPECT_TRUE(show_and_activate(&d));
        return d;
    }
};

} // namespace

TEST_F(TtsDialogTest, OpensOnTheUsersOwnRow) {
    auto& d = open();
    EXPECT_EQ(d.windowTitle(), "Text-to-Speech test");
    EXPECT_EQ(d.combovoicenames->count(), 10);
    EXPECT_EQ(d.combovoicenames->itemText(0), "Peter");
    EXPECT_EQ(d.combovoicenames->itemText(9), "Julia");
    EXPECT_EQ(d.combovoicenames->currentText(), "Biff");
    EXPECT_EQ(d.Slider1->value(), 150);
    EXPECT_EQ(d.Label2->text(), "150");
    EXPECT_EQ(d.Slider2->value(), 100);
    EXPECT_EQ(d.Slider3->value(), 10);
    EXPECT_EQ(d.Label4->text(), "10");
    EXPECT_EQ(d.Slider2->maximum(), 400);
    EXPECT_EQ(d.Slider3->maximum(), 16);
    EXPECT_TRUE(d.Text1->toPlainText().startsWith("The quick brown fox"));
}

TEST_F(TtsDialogTest, AVoiceIsStoredWhenChosenInTheUsersRowAlone) {
    auto& d = open();
    d.combovoicenames->setCurrentIndex(8);
    EXPECT_EQ(stored("voicetypeid").toInt(), 8);
    EXPECT_EQ(stored("voicetypeid", "101").toInt(), 3);
}

TEST_F(TtsDialogTest, AMovedSliderIsStoredWhenLeftAndOnOkByTheKeyboard) {
    auto& d = open();
    d.Slider1->setFocus();
    // One key press is one step, 150 to 151. The label follows at once, but the row does not.
    QTest::keyClick(d.Slider1, Qt::Key_Right);
    EXPECT_EQ(d.Label2->text(), "151");
    EXPECT_EQ(stored("voicespeed").toInt(), 150); // not before it is left
    leave_field(d.Slider1, d.Slider2);
    EXPECT_EQ(stored("voicespeed").toInt(), 151);
    EXPECT_EQ(stored("voicespeed", "101").toInt(), 120);

    // The key presses below are meant for the slider holding the focus, so going on without it
    // would prove nothing.
    ASSERT_TRUE(d.Slider2->hasFocus());
    QTest::keyClick(d.Slider2, Qt::Key_PageUp);
    EXPECT_EQ(d.Label3->text(), "105");
    EXPECT_TRUE(d.isActiveWindow());
    // The pitch slider has been moved but not left when Alt+O presses OK, so 105 can reach the row
    // only if OK stores a pending move.
    QTest::keyClick(d.Slider2, Qt::Key_O, Qt::AltModifier);
    QTest::qWait(300); // a mnemonic presses its button for a moment first
    EXPECT_EQ(stored("voicepitch").toInt(), 105);
    EXPECT_FALSE(forms::loaded<frmttstest>());
}

TEST_F(TtsDialogTest, AnUnmovedSliderLeavesANullOrOutOfRangeValue) {
    // Three columns are null and the pitch is beyond the slider's maximum of 400, so no control
    // can stand for what is stored.
    set_row("012", QVariant(), QVariant(), 999, QVariant());
    auto& d = open();
    EXPECT_EQ(d.combovoicenames->currentIndex(), -1);
    // The label shows the stored 999 although the slider itself rests at 50. Storing the slider's
    // position without a move would therefore overwrite 999 with 50.
    EXPECT_EQ(d.Label3->text(), "999");
    EXPECT_EQ(d.Slider2->value(), 50);
    EXPECT_EQ(d.Label2->text(), "400");
    leave_field(d.Slider1, d.Slider2);
    leave_field(d.Slider2, d.Slider3);
    leave_field(d.Slider3, d.Slider1);
    d.pagerok->click();
    EXPECT_FALSE(stored("voicespeed").isValid());
    EXPECT_EQ(stored("voicepitch").toInt(), 999);
    EXPECT_FALSE(stored("voicevolume").isValid());
    EXPECT_FALSE(stored("voicetypeid").isValid());
}

TEST_F(TtsDialogTest, AFailedStoreIsToldLoggedAndShownAsStored) {
    auto& d = open();
    // The trigger aborts updates of people, so it can be added only after SetUp has filled the
    // rows.
    install->exec("create trigger no_voice before update on people begin "
                  "select raise(abort, 'locked'); end");
    {
        MessageBoxScript boxes;
        boxes.expect("The voice could not be saved.");
        d.combovoicenames->setCurrentIndex(1);
    }
    // The choice goes back from 1 to 4, the voice still in the row, so the dialog never shows a
    // value that was not saved.
    EXPECT_EQ(d.combovoicenames->currentIndex(), 4);
    d.Slider3->setFocus();
    QTest::keyClick(d.Slider3, Qt::Key_Left);
    {
        MessageBoxScript boxes;
        boxes.expect("The volume could not be saved.");
        // Leaving the slider is what starts the store, so the script for the box has to be in
        // place around this call and not around the key press.
        leave_field(d.Slider3, d.Slider1);
    }
    EXPECT_EQ(d.Slider3->value(), 10);
    EXPECT_EQ(d.Label4->text(), "10");
    // The labels end in a blank and are compared exactly, so the blank is part of the match. One
    // row is expected for each failed store.
    EXPECT_EQ(install->count("select * from zError where errFunction in (?, ?)",
                             {"frmttstest_combovoicenames_click ", "frmttstest_slider3_click "}),
              2);
}

TEST_F(TtsDialogTest, TheTestRefusesAnEmptyTextAndSpeaksWhatTheControlsShow) {
    auto& d = open();
    d.Text1->clear();
    {
        MessageBoxScript boxes;
        boxes.expect("You must enter a message to test your text-to-speech settings!");
        d.command3d1->click();
    }
    // Blanks alone count as a text: they pass the check for an empty message and reach tts_text
    // untrimmed.
    d.Text1->setPlainText("   ");
    d.combovoicenames->setCurrentIndex(9);
    d.Slider1->setFocus();
    QTest::keyClick(d.Slider1, Qt::Key_End); // 250, stored before the test runs
    {
        MessageBoxScript boxes;
        boxes.expect("Speaking message.  Click any time to cancel.");
        // click() on a button does not move the focus, so the speed slider has not been left; the
        // button's own handler must store 250 first.
        d.command3d1->click();
    }
    EXPECT_EQ(stored("voicespeed").toInt(), 250);
    EXPECT_EQ(basCommon::tts_text, "   ");
    EXPECT_EQ(basCommon::tts_voice, 9);
    EXPECT_EQ(basCommon::tts_speed, 250);
    EXPECT_EQ(basCommon::tts_volume, 10);
    const auto s = speech::state();
    EXPECT_EQ(s.voice, "gmw/en-US+f2");
    // Speed 250 is the top of the slider and maps to the engine's rate of 450.
    EXPECT_EQ(s.rate, 450);
    EXPECT_FALSE(s.playing);
}

TEST_F(TtsDialogTest, TheTextHoldsAThousandCharactersAndEscDoesNothing) {
    auto& d = open();
    // The character is one QChar but two bytes in UTF-8, so 1000 remaining shows that the limit
    // counts characters and not bytes.
    d.Text1->setPlainText(QString(1200, QChar(0x00e9)));
    EXPECT_EQ(d.Text1->toPlainText().size(), 1000);
    // A QDialog closes on Esc by default, so staying open is behaviour the dialog has to provide
    // itself.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(forms::loaded<frmttstest>());
    EXPECT_TRUE(d.isVisible());
}
