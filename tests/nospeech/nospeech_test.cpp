// The speech engine's data out of reach (ESPEAK_DATA_PATH naming an empty folder): espeak-ng
// itself refuses to start. The engine starts once per process, so these tests have a test
// program of their own.
#include "personal/setup.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "platform/speech.h"
#include "startup/basCommon.h"
#include "support/hooks.h"
#include "support/session.h"
#include <QTemporaryDir>

using namespace testsupport;

namespace {

class NoSpeechDataTest : public UserSessionTest {
  protected:
    NoSpeechDataTest()
        : UserSessionTest({{"Lee Jones", "102", "5678", false}}, "102", "Lee Jones") {}
    void SetUp() override {
        static QTemporaryDir empty;
        ASSERT_TRUE(empty.isValid());
        qputenv("ESPEAK_DATA_PATH", empty.path().toLocal8Bit());
        UserSessionTest::SetUp();
    }
};

} // namespace

TEST_F(NoSpeechDataTest, TheRefusedEngineIsLoggedToldAndTheProgramGoesOn) {
    auto& main = forms::form<setup>();
    main.show();
    basCommon::tts_voice = 0;
    basCommon::tts_speed = 100;
    basCommon::tts_pitch = 100;
    basCommon::tts_volume = 10;
    // A second test is refused the same way: the engine is not started again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        MessageBoxScript boxes;
        boxes.expect("Unable to test your TTS settings.  Please check your audio hardware.");
        basCommon::tts_test("Hello.");
        EXPECT_TRUE(boxes.done()) << attempt;
        EXPECT_EQ(install->count("select * from zError where errFunction = ? and ErrErr = 0 and "
                                 "coalesce(errError, '') = ''",
                                 {"could not initialize TTS ENGINE"}),
                  attempt);
    }
    EXPECT_EQ(speech::state().initialisations, 1);
    EXPECT_FALSE(program::ending());
    EXPECT_TRUE(forms::loaded<setup>());
    EXPECT_TRUE(main.isVisible());
}
