// A machine without a sound server: the spoken test and the recorder say so at once.
#include "platform/speech.h"
#include "startup/basCommon.h"
#include "support/hooks.h"
#include "support/pulse.h"
#include "support/session.h"
#include <QElapsedTimer>

using namespace testsupport;

namespace {

class NoSoundTest : public UserSessionTest {
  protected:
    NoSoundTest() : UserSessionTest({{"Lee Jones", "102", "5678", false}}, "102", "Lee Jones") {}
    void SetUp() override {
        use_no_sound_server();
        UserSessionTest::SetUp();
    }
};

} // namespace

TEST_F(NoSoundTest, TheSpokenTestTellsTheUserInsteadOfTheSpeakingBox) {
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
    EXPECT_LT(took.elapsed(), 20000);
    EXPECT_FALSE(speech::state().playing);
}
