// The wizard's greeting and voice pages: the recorder on a page and the user's voice fields.
#include "platform/speech.h"
#include "platform/wave.h"
#include "startup/basCommon.h"
#include "support/pulse.h"
#include "wizard/greetingrecorder.h"
#include "wizard/wizard10.h"
#include "wizard/wizard11.h"
#include "wizard/wizard9.h"
#include "wizard_fixture.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace wizardtest;
using testsupport::click;
using testsupport::MessageBoxScript;
using testsupport::PrivatePulse;

namespace {

// Checks the wizard's greeting page and voice page against the user's row and greeting file. Voice
// changes are stored as they are made and are read back from the people table, with a second user
// of the same name there to catch an update by name. Greeting tests write a file, open the page,
// work the device and compare the bytes afterwards, which is what bytes_of is for; it returns an
// empty array for a file it cannot open. Since pages stay open beneath later ones, several tests
// also check which pages remain.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class VoiceTest : public WizardTest {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, so a missing sound server is reported once and
        // by name.
        ASSERT_TRUE(PrivatePulse::shared().running()) << "the private sound server did not start";
        WizardTest::SetUp();
        // A second user of the same name, whose row must never be touched.
        install->exec("insert into people (id, description, voicetypeid, voicepitch, voicespeed) "
                      "values ('013', 'Lee Jones', 2, 90, 80)");
        // All three values differ from those of user 013, so reading or writing the wrong row
        // shows up.
        install->exec("update people set voicetypeid = 4, voicepitch = 150, voicespeed = 120 "
                      "where id = ?",
                      {user_id});
    }
    // The column name becomes part of the SQL text and must be a literal; the id is bound and is
    // the fixture's user unless another is given.
    QVariant person(const char* field, const QString& id = user_id) const {
        return install->scalar(QString("select %1 from people where id = ?").arg(field), {id});
    }
};

TEST_F(VoiceTest, VoicePageReadsAndStoresTheUsersOwnRow) {
    auto& p = shown<wizard11>();
    EXPECT_EQ(p.Combo2->count(), 10);
    EXPECT_EQ(p.Combo2->currentText(), "Biff");
    EXPECT_EQ(p.HScroll1->value(), 150);
    EXPECT_EQ(p.Label15->text(), "150");
    EXPECT_EQ(p.speedbar->value(), 120);
    EXPECT_EQ(p.speedvalue->text(), "120");
    // The position in the list is the stored number: index 9 is stored as 9.
    p.Combo2->setCurrentIndex(9);
    EXPECT_EQ(person("voicetypeid").toInt(), 9);
    // An arrow click stores at once; a drag only when the thumb is released.
    p.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(person("voicepitch").toInt(), 151);
    // Imitates a drag: the thumb is held, moved and let go. The row keeps 120 while it is held and
    // takes 200 on release, so a drag does not write at every point it passes.
    p.speedbar->setSliderDown(true);
    p.speedbar->setSliderPosition(200);
    EXPECT_EQ(person("voicespeed").toInt(), 120);
    p.speedbar->setSliderDown(false);
    EXPECT_EQ(person("voicespeed").toInt(), 200);
    EXPECT_EQ(p.speedvalue->text(), "200");
    // The namesake still has its own voice and pitch, so the updates went by id.
    EXPECT_EQ(person("voicetypeid", "013").toInt(), 2);
    EXPECT_EQ(person("voicepitch", "013").toInt(), 90);
}

TEST_F(VoiceTest, AStoredValueOutsideItsBarIsShownBesideIt) {
    // One value too high for the pitch bar, one voice number beyond the ten in the list, and a
    // speed that is null.
    install->exec("update people set voicepitch = 999, voicetypeid = 12, voicespeed = null "
                  "where id = ?",
                  {user_id});
    auto& p = shown<wizard11>();
    // The bar stands at 100 while the label keeps the stored 999. That is not the end of the bar
    // nearest to 999, since 150 fits on it.
    EXPECT_EQ(p.HScroll1->value(), 100);
    EXPECT_EQ(p.Label15->text(), "999");
    // Number 12 has no entry, so nothing is selected.
    EXPECT_EQ(p.Combo2->currentIndex(), -1);
    EXPECT_EQ(p.speedvalue->text(), "8");
}

TEST_F(VoiceTest, AFailedStoreShowsTheStoredValuesAgain) {
    auto& p = shown<wizard11>();
    // Refused after SetUp has written the row and the page has read it, so the changes below are
    // what fail.
    refuse("update", "people");
    // Each entry changes one control, in the way a user's action would, and so tries one store.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"voice", [&] { p.Combo2->setCurrentIndex(9); }},
        {"pitch", [&] { p.HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"speed", [&] { p.speedbar->triggerAction(QAbstractSlider::SliderPageStepSub); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxScript boxes;
        boxes.expect("The voice setting could not be saved.");
        c.change();
        EXPECT_TRUE(boxes.done());
        // All the controls are compared each time, not just the one that was changed. As
        // everything returns to the stored values, the next change starts from the same state.
        EXPECT_EQ(p.Combo2->currentText(), "Biff");
        EXPECT_EQ(p.HScroll1->value(), 150);
        EXPECT_EQ(p.Label15->text(), "150");
        EXPECT_EQ(p.speedbar->value(), 120);
        EXPECT_EQ(p.speedvalue->text(), "120");
    }
    EXPECT_EQ(person("voicetypeid").toInt(), 4);
}

TEST_F(VoiceTest, TheTestSpeaksTheFixedSentenceAtVolume14) {
    // A stored volume unlike 14 shows that the spoken test neither uses it nor, by the last check,
    // overwrites it.
    install->exec("update people set voicevolume = 3 where id = ?", {user_id});
    auto& p = shown<wizard11>();
    MessageBoxScript boxes;
    boxes.expect("Speaking message.  Click any time to cancel.");
    click(p.SSCommand6);
    // The speech settings are left in basCommon, where the values of the last message can be read
    // after the click.
    EXPECT_EQ(basCommon::tts_volume, 14);
    EXPECT_EQ(basCommon::tts_voice, 4);
    EXPECT_EQ(basCommon::tts_pitch, 150);
    EXPECT_EQ(basCommon::tts_speed, 120);
    EXPECT_EQ(basCommon::tts_text, "Hello.  This is a test of the voice of Notavo.  This is the "
                                   "voice that will read your email to you over the telephone.");
    EXPECT_EQ(person("voicevolume").toInt(), 3);
}

TEST_F(VoiceTest, VoicePageNextClosesTheGreetingAndQuestionPages) {
    // These stand for pages left open on the way here. Next closes them, while the voice page
    // stays beneath the last one.
    wizardchain::show_page("wizard6");
    wizardchain::show_page("wizard10");
    auto& p = shown<wizard11>();
    click(p.nextbutton);
    EXPECT_EQ(open_pages(), (QStringList{"wizard11", "wizard12"}));
}

TEST_F(VoiceTest, GreetingPageOpensTheGreetingAsItIsAndLeavingDropsATake) {
    const QString greeting = install->prompts() + "/01200000.wav";
    // Unlike the voice mail form, this page must not put the template in place of a missing
    // greeting.
    QFile::remove(greeting);
    auto& p = shown<wizard10>();
    EXPECT_FALSE(QFile::exists(greeting)); // no copy of the template at opening
    EXPECT_EQ(p.Label38->text(), "0");
    EXPECT_EQ(p.Label39->text(), "seconds");
    // A greeting of the user's own, then a take left without Stop.
    wave::Sound s;
    s.data = QByteArray(3200, '\x11');
    ASSERT_TRUE(wave::write_file(greeting, s));
    const QByteArray old = bytes_of(greeting);
    // The page is already open without a greeting, so it has to go before the new file is picked
    // up.
    forms::unload_all();
    auto& q = shown<wizard10>();
    q.recorder->MMControl1->RecordButton->click();
    // Gives the device time to record something, so that there is a take for Cancel to drop.
    QTest::qWait(200);
    click(q.cancelbutton);
    settle();
    EXPECT_EQ(bytes_of(greeting), old);
    EXPECT_TRUE(person("leavemsg").toString().isEmpty());
}

// Next leaves the page open beneath the voice page; the device must not run on there.
TEST_F(VoiceTest, NextStopsTheDeviceAndBackShowsTheStoredGreeting) {
    const QString greeting = install->prompts() + "/01200000.wav";
    wave::Sound s;
    s.data = QByteArray(32000, '\x11'); // two seconds, so a playback outlasts the clicks
    ASSERT_TRUE(wave::write_file(greeting, s));
    const QByteArray old = bytes_of(greeting);
    auto& p = shown<wizard10>();
    // The reference stays good through the whole test because Next leaves the page open and Back
    // returns to the same one.
    wave::MMControl& device = *p.recorder->MMControl1;

    device.RecordButton->click();
    QTest::qWait(200);
    ASSERT_EQ(device.Mode(), wave::MMControl::Recording);
    click(p.nextbutton);
    settle();
    EXPECT_EQ(showing_pages(), (QStringList{"wizard10", "wizard11"}));
    EXPECT_NE(device.Mode(), wave::MMControl::Recording);
    EXPECT_FALSE(p.recorder->Timer1->isActive());
    // Longer than the two-second greeting, so a device still running beneath the voice page would
    // have time to do harm before Back.
    QTest::qWait(3000);
    click(forms::form<wizard11>().backbutton);
    settle();
    EXPECT_EQ(open_pages(), QStringList{"wizard10"});
    // The stored greeting, ready to play; Stop saves nothing over it.
    EXPECT_EQ(device.Mode(), wave::MMControl::Stopped);
    // The take left by Next is gone, so the Stop pressed below has nothing to save.
    EXPECT_FALSE(device.has_take());
    EXPECT_TRUE(device.PlayEnabled());
    EXPECT_EQ(p.Label38->text(), "0.0");
    device.StopButton->click();
    settle();
    EXPECT_EQ(bytes_of(greeting), old);

    // A playback ends with Next as well.
    device.PlayButton->click();
    // Confirms that the sound is still playing before Next; otherwise the Stopped below could be
    // just its natural end.
    ASSERT_EQ(device.Mode(), wave::MMControl::Playing);
    click(p.nextbutton);
    settle();
    EXPECT_EQ(device.Mode(), wave::MMControl::Stopped);
    EXPECT_FALSE(p.recorder->Timer1->isActive());
    EXPECT_EQ(bytes_of(greeting), old);
}

TEST_F(VoiceTest, ADamagedGreetingIsToldOnceOnThePage) {
    const QString greeting = install->prompts() + "/01200000.wav";
    QFile damaged(greeting);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Not empty, yet without the header a wave file starts with, so it can be opened but not
    // understood.
    damaged.write(QByteArray(64, '\xff'));
    damaged.close();
    // One script covers both openings of the page, which lets the count at the end show that the
    // second one was silent.
    MessageBoxScript boxes;
    boxes.expect("Your greeting could not be read; record a new one.");
    auto& p = shown<wizard10>();
    EXPECT_TRUE(boxes.done());
    EXPECT_FALSE(p.recorder->MMControl1->PlayEnabled());
    // Leaving by Next and coming back opens the greeting again, without a second word.
    click(p.nextbutton);
    settle();
    click(forms::form<wizard11>().backbutton);
    settle();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(p.recorder->MMControl1->PlayEnabled());
}

TEST_F(VoiceTest, GreetingPageBackOpensTheScheduleViewAgain) {
    // The fax number is 'old' when the page first opens. The pager is ticked below so that Next
    // has a destination and lets the wizard go on.
    install->exec("update SchInterval set faxsend = 0, faxnumber = 'old' where peopleid = ? and "
                  "schID = 0",
                  {user_id});
    auto& dest = shown<wizard9>();
    click(dest.pageroption);
    click(dest.nextbutton);
    settle();
    ASSERT_TRUE(forms::is_loaded("wizard10"));
    // Changed after the destination page was left. Finding 'new' in its box at the end shows that
    // Back read the row again instead of bringing back the earlier contents.
    install->exec("update SchInterval set faxnumber = 'new' where peopleid = ? and schID = 0",
                  {user_id});
    click(forms::form<wizard10>().backbutton);
    settle();
    EXPECT_EQ(open_pages(), QStringList{"wizard9"});
    EXPECT_EQ(forms::form<wizard9>().txtfaxnumber->text(), "new");
}

} // namespace
