// A machine without a sound server: the spoken test and the recorder say so at once.
// Sound clients connect once per process, so these tests have a test program of their own.
#include "platform/speech.h"
#include "startup/basCommon.h"
#include "support/hooks.h"
#include "support/pulse.h"
#include "support/session.h"
#include "platform/forms.h"
#include "platform/wave.h"
#include "wizard/frmvoicemail.h"
#include "wizard/greetingrecorder.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QToolButton>

using namespace testsupport;

namespace {

class NoSoundTest : public UserSessionTest {
  protected:
    NoSoundTest() : UserSessionTest({{"Lee Jones", "102", "5678", false}}, "102", "Lee Jones") {}
    void SetUp() override {
        // Comes before the session is set up, so that nothing in there can connect to a real sound
        // server first.
        use_no_sound_server();
        UserSessionTest::SetUp();
    }
};

} // namespace

TEST_F(NoSoundTest, TheSpokenTestTellsTheUserInsteadOfTheSpeakingBox) {
    // Ordinary settings, so that the message can only be due to the missing sound server.
    basCommon::tts_voice = 0;
    basCommon::tts_speed = 100;
    basCommon::tts_pitch = 100;
    basCommon::tts_volume = 10;
    QElapsedTimer took;
    took.start();
    MessageBoxScript boxes;
    boxes.expect("Unable to test your TTS settings.  Please check your audio hardware.");
    basCommon::tts_test("Hello.");
    EXPECT_TRUE(boxes.done());
    EXPECT_EQ(boxes.shown().size(), 1u);
    // A generous limit that is there to catch a hang while connecting, not to measure speed.
    EXPECT_LT(took.elapsed(), 20000);
    // The failed attempt must not leave the speech state marked as playing.
    EXPECT_FALSE(speech::state().playing);
}

TEST_F(NoSoundTest, TheRecorderTellsTheUserAndNothingTicks) {
    auto& d = forms::form<frmvoicemail>();
    d.show();
    GreetingRecorder& r = *d.recorder;
    {
        MessageBoxScript boxes;
        boxes.expect("Unable to record your greeting.  Please check your audio hardware.");
        r.MMControl1->RecordButton->click();
    }
    // The timer must not run after a failed start, or it would tick for a recording that does not
    // exist.
    EXPECT_FALSE(r.Timer1->isActive());
    {
        MessageBoxScript boxes;
        boxes.expect("Unable to record your greeting.  Please check your audio hardware.");
        // Play fails with the same message as Record, although its text speaks of recording.
        r.MMControl1->PlayButton->click();
    }
    EXPECT_FALSE(r.Timer1->isActive());
    // The Record button stays enabled after both failures, so the user can try again.
    EXPECT_TRUE(r.MMControl1->RecordEnabled());
}
