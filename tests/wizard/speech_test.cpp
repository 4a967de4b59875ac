// The speech engine through its PCM buffer, and the spoken test around it, on a private sound
// server.
#include "personal/setup.h"
#include "platform/forms.h"
#include "platform/speech.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "support/hooks.h"
#include "support/pulse.h"
#include "support/session.h"
#include <cmath>

using namespace testsupport;

namespace {

// Checks the speech engine by what it reports and by the samples it makes, then the spoken test
// that wraps it in a message box. The engine tests go through synthesise(), which opens a handle,
// sets the four values, speaks and returns a copy of the engine's state; rms() reduces its samples
// to one loudness figure. The later tests set the basCommon::tts_ values, call tts_test and look
// at the state afterwards. Engine state and the open refusal belong to the process rather than to
// a test, so the fixture clears the refusal in TearDown.
double rms(const std::vector<short>& s) {
    // Without this an empty buffer would give 0/0, which is NaN and fails every comparison.
    if (s.empty()) return 0;
    // Summed as double because two full-scale samples already overflow an int: 32768 squared,
    // twice, is 2147483648.
    double sum = 0;
    for (short v : s)
        sum += double(v) * v;
    return std::sqrt(sum / s.size());
}

// Synthesises a text with the four settings and gives the engine's state afterwards.
speech::State synthesise(int voice, int speed, int pitch, int volume,
                         const QString& text = "The quick brown fox jumped over the lazy dogs.") {
    long handle = 0;
    EXPECT_EQ(speech::open(handle), 0);
    speech::set_voice(handle, voice);
    speech::set_speed(handle, speed);
    speech::set_pitch(handle, pitch);
    speech::set_volume(handle, volume);
    speech::speak(handle, text);
    // The state is copied before the handle is closed, so the result does not depend on what
    // closing does to it.
    speech::State s = speech::state();
    speech::close(handle);
    return s;
}

class SpeechTest : public UserSessionTest {
  protected:
    SpeechTest() : UserSessionTest({{"Lee Jones", "102", "5678", false}}, "102", "Lee Jones") {}
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing sound server is
        // reported once and not as a string of audio failures.
        ASSERT_TRUE(PrivatePulse::shared().running()) << "the private sound server did not start";
        UserSessionTest::SetUp();
    }
    void TearDown() override {
        // A refusal left in place would make the engine fail to open in whichever test runs next
        // in this process.
        speech::set_open_refusal({});
        UserSessionTest::TearDown();
    }
};

} // namespace

TEST_F(SpeechTest, SpeedChangesTheLengthByAboutTheRateRatio) {
    const auto slow = synthesise(0, 50, 100, 10);
    const auto fast = synthesise(0, 250, 100, 10);
    EXPECT_EQ(slow.sample_rate, 22050);
    EXPECT_EQ(slow.rate, 80);
    EXPECT_EQ(fast.rate, 450);
    // Has to be fatal, as the size is the divisor in the next step.
    ASSERT_GT(fast.samples.size(), 0u);
    const double ratio = double(slow.samples.size()) / fast.samples.size();
    const double rates = 450.0 / 80.0;
    // The rates differ by 450 / 80 = 5.625, so the length ratio may lie between 3.375 and 7.875.
    // Length only roughly follows the rate, hence the wide band.
    EXPECT_GT(ratio, rates * 0.6) << ratio;
    EXPECT_LT(ratio, rates * 1.4) << ratio;
    EXPECT_EQ(synthesise(0, 100, 100, 10).rate, 175);
    EXPECT_EQ(synthesise(0, 10, 100, 10).rate, 80); // clamped
}

TEST_F(SpeechTest, LoudnessGrowsWithVolumeAndZeroIsSilent) {
    const double silent = rms(synthesise(0, 100, 100, 0).samples);
    const double quiet = rms(synthesise(0, 100, 100, 4).samples);
    const double loud = rms(synthesise(0, 100, 100, 16).samples);
    EXPECT_EQ(silent, 0.0);
    EXPECT_GT(quiet, 0.0);
    EXPECT_GT(loud, quiet * 2);
    EXPECT_EQ(synthesise(0, 100, 100, 16).volume, 100);
    // Volume is clamped at 16, which maps to 100, so 99 gives the same.
    EXPECT_EQ(synthesise(0, 100, 100, 99).volume, 100);
}

TEST_F(SpeechTest, EachVoiceNumberPicksItsVoice) {
    // Numbers 0 to 7 take the variants m1 to m8, and 8 and 9 take f1 and f2. A number on either
    // side of that range falls back to the plain voice with no variant.
    const struct {
        int index;
        const char* voice;
    } cases[] = {{0, "gmw/en-US+m1"}, {1, "gmw/en-US+m2"}, {2, "gmw/en-US+m3"}, {3, "gmw/en-US+m4"},
                 {4, "gmw/en-US+m5"}, {5, "gmw/en-US+m6"}, {6, "gmw/en-US+m7"}, {7, "gmw/en-US+m8"},
                 {8, "gmw/en-US+f1"}, {9, "gmw/en-US+f2"}, {-1, "gmw/en-US"},   {10, "gmw/en-US"}};
    for (const auto& c : cases)
        EXPECT_EQ(synthesise(c.index, 100, 100, 10, "Hello.").voice, c.voice) << c.index;
}

TEST_F(SpeechTest, PitchReadsBackAsMapped) {
    // The mapping has two straight parts that meet at 100: 50 to 100 covers 0 to 50, and 100 to
    // 400 covers 50 to 100. So 250, halfway up the second part, gives 75. Values outside 50 to 400
    // are clamped.
    const struct {
        int pitch, engine;
    } cases[] = {{50, 0}, {75, 25}, {100, 50}, {250, 75}, {400, 100}, {20, 0}, {999, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(synthesise(0, 100, c.pitch, 10, "Hello.").pitch, c.engine) << c.pitch;
}

TEST_F(SpeechTest, TheSpokenTestPlaysWhileTheBoxIsUpAndStopsWhenItGoes) {
    basCommon::tts_voice = 2;
    basCommon::tts_speed = 250;
    basCommon::tts_pitch = 400;
    basCommon::tts_volume = 16;
    bool playing_under_box = false;
    std::vector<QString> shown;
    const auto outer = ui::message_box_hook();
    ui::set_message_box_hook([&](const ui::MessageBoxCall& call) {
        // Sampled inside the hook because this is the only moment the box is up; by the time
        // tts_test returns, playing has stopped.
        playing_under_box = speech::state().playing;
        shown.push_back(call.title + "|" + call.text);
        return QMessageBox::Ok;
    });
    basCommon::tts_test("Hello there, this is a longer sentence to keep it speaking.");
    // The hook refers to locals of this test, so it must be replaced before they go out of scope.
    ui::set_message_box_hook(outer);
    EXPECT_EQ(shown, std::vector<QString>{"Notavo!|Speaking message.  Click any time to cancel."});
    EXPECT_TRUE(playing_under_box);
    EXPECT_FALSE(speech::state().playing);

    // A second test sets all four values again, on the one engine of the process.
    const int inits = speech::state().initialisations;
    // All four differ from the first run, so a setting left over from it would show in the state
    // below.
    basCommon::tts_voice = 9;
    basCommon::tts_speed = 50;
    basCommon::tts_pitch = 50;
    basCommon::tts_volume = 0;
    {
        MessageBoxScript boxes;
        boxes.expect("Speaking message.");
        basCommon::tts_test("Again.");
    }
    const auto s = speech::state();
    EXPECT_EQ(s.initialisations, inits);
    EXPECT_EQ(s.initialisations, 1);
    EXPECT_EQ(s.voice, "gmw/en-US+f2");
    EXPECT_EQ(s.rate, 80);
    EXPECT_EQ(s.pitch, 0);
    EXPECT_EQ(s.volume, 0);
}

TEST_F(SpeechTest, AnEmptyTextStillShowsTheBox) {
    MessageBoxScript boxes;
    boxes.expect("Speaking message.  Click any time to cancel.");
    // tts_test itself accepts an empty text; the refusal of one comes from the dialog that calls
    // it.
    basCommon::tts_test("");
    EXPECT_TRUE(boxes.done());
}

TEST_F(SpeechTest, ARefusedEngineIsLoggedAndTheProgramGoesOn) {
    auto& main = forms::form<setup>();
    main.show();
    speech::set_open_refusal([] { return true; });
    {
        MessageBoxScript boxes;
        boxes.expect("Unable to test your TTS settings.  Please check your audio hardware.");
        basCommon::tts_test("Hello.");
    }
    // coalesce lets the row match whether errError was stored as null or as an empty string.
    EXPECT_EQ(install->count("select * from zError where errFunction = ? and ErrErr = 0 and "
                             "coalesce(errError, '') = ''",
                             {"could not initialize TTS ENGINE"}),
              1);
    EXPECT_TRUE(forms::loaded<setup>());
    EXPECT_TRUE(main.isVisible());
}
