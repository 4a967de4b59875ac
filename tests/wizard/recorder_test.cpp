// The greeting recorder with a tone through the private sound server's microphone.
#include "platform/forms.h"
#include "platform/wave.h"
#include "startup/User.h"
#include "startup/greeting.h"
#include "support/hooks.h"
#include "support/pulse.h"
#include "support/session.h"
#include "wizard/frmvoicemail.h"
#include "wizard/greetingrecorder.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>

using namespace testsupport;

namespace {

// Records, plays and saves greetings through frmvoicemail and its GreetingRecorder, with a private
// sound server supplying the microphone. The usual path is open, record_tone, then Stop or leaving
// the form, after which the greeting file and the user's leavemsg column are compared with what
// they were. A take replaces the file only at Stop. To reach the recording limit without waiting,
// tests stop Timer1 and call its handler themselves.
constexpr double tone_peak = 12000;

// Root mean square of 16-bit samples, the measure of loudness used here. Samples 3 and 4 give the
// square root of 25 / 2, about 3.54. An odd last byte is ignored, and data without a whole sample
// gives 0 instead of a division by zero.
double rms16(const QByteArray& data) {
    const auto* s = reinterpret_cast<const qint16*>(data.constData());
    const qsizetype n = data.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}

// A file that cannot be opened gives the same empty array as an empty file, so two missing files
// would compare as equal.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class RecorderTest : public UserSessionTest {
  protected:
    RecorderTest() : UserSessionTest({{"Lee Jones", "012", "2222", false}}, "012", "Lee Jones") {}
    void SetUp() override {
        // Checked before the session is set up: a fatal failure here skips the test body and names
        // the cause, where the recordings would otherwise fail in less obvious ways.
        ASSERT_TRUE(PrivatePulse::shared().running()) << "the private sound server did not start";
        UserSessionTest::SetUp();
        // The name is the user's id, 012, followed by 00000.
        greeting_path = install->prompts() + "/01200000.wav";
    }
    void TearDown() override {
        // The sound server is shared between tests, so a tone left on by a test that ended early
        // must not run into the next one.
        PrivatePulse::shared().stop_tone();
        UserSessionTest::TearDown();
    }
    // A greeting of its own, unlike the template.
    void write_old_greeting() {
        // At 16000 bytes a second these 3200 bytes last 0.2 seconds. The constant filling makes
        // the file easy to tell from the template and from a recorded tone.
        wave::Sound s;
        s.data = QByteArray(3200, '\x11');
        ASSERT_TRUE(wave::write_file(greeting_path, s));
        old_bytes = bytes_of(greeting_path);
    }
    frmvoicemail& open() {
        auto& d = forms::form<frmvoicemail>();
        d.show();
        return d;
    }
    // Records the tone for about `seconds`, feeding the microphone only while recording.
    void record_tone(GreetingRecorder& r, int ms) {
        // Returns with the recorder still recording; the caller decides whether to press Stop,
        // reach the limit or leave. A failed ASSERT here ends this function but not the test that
        // called it.
        r.MMControl1->RecordButton->click();
        ASSERT_EQ(r.MMControl1->Mode(), wave::MMControl::Recording);
        PrivatePulse::shared().start_tone(440, tone_peak);
        QTest::qWait(ms);
        PrivatePulse::shared().stop_tone();
        QTest::qWait(150); // what is still on its way
    }
    // A null column and an empty one both come back as "".
    QString leavemsg() {
        return install->scalar("select leavemsg from people where id = '012'").toString();
    }
    QString greeting_path;
    QByteArray old_bytes;
};

} // namespace

TEST_F(RecorderTest, ASecondsTakeBecomesTheGreetingWithTheTonesLoudness) {
    write_old_greeting();
    auto& d = open();
    EXPECT_EQ(d.windowTitle(), "Voice Mail Settings");
    GreetingRecorder& r = *d.recorder;
    record_tone(r, 1000);
    EXPECT_FALSE(r.MMControl1->PlayEnabled());
    // While recording, nothing has been written to the user's row yet; the name follows with Stop.
    EXPECT_EQ(leavemsg(), "");
    r.MMControl1->StopButton->click();
    EXPECT_EQ(r.Label1->text(), "0.0");
    EXPECT_EQ(r.Slider1->value(), 0);
    const auto saved = wave::read_file(greeting_path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->sample_rate, 8000); // the template's format
    EXPECT_EQ(saved->bits, 16);
    EXPECT_NEAR(saved->seconds(), 1.0, 0.2);
    // A sine with peak 12000 has an RMS of 12000 / 1.414, about 8485, and a tenth either way is
    // allowed. This would catch a take that is silent, clipped or scaled.
    EXPECT_NEAR(rms16(saved->data), tone_peak / std::sqrt(2.0), tone_peak / std::sqrt(2.0) * 0.1);
    EXPECT_EQ(leavemsg(), "01200000.wav");
    EXPECT_TRUE(r.MMControl1->PlayEnabled());
    EXPECT_TRUE(r.MMControl1->RecordEnabled());

    // Play, and Record is off while it plays; the end of the sound stops the ticks.
    r.MMControl1->PlayButton->click();
    EXPECT_EQ(r.MMControl1->Mode(), wave::MMControl::Playing);
    EXPECT_FALSE(r.MMControl1->RecordEnabled());
    // Playback takes real time, so the timer is polled for up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!r.Timer1->isActive(), 5000);
    EXPECT_EQ(r.Label1->text(), "0.0");
    EXPECT_TRUE(r.MMControl1->RecordEnabled());
}

TEST_F(RecorderTest, LeavingWithoutStopOrAfterTheLimitKeepsTheOldGreeting) {
    write_old_greeting();
    // The first round leaves in the middle of a recording, the second after the limit has stopped
    // it. Neither pressed Stop, so in both the take is dropped.
    for (bool limit : {false, true}) {
        auto& d = open();
        GreetingRecorder& r = *d.recorder;
        record_tone(r, 300);
        if (limit) {
            // The real timer is stopped so that its ticks cannot move the slider in between. The
            // tick from 299 to 300 is the limit, which at ten ticks a second is 30 seconds.
            r.Timer1->stop();
            r.Slider1->setValue(299);
            r.Timer1_Timer();
            EXPECT_EQ(r.MMControl1->Mode(), wave::MMControl::Stopped);
            EXPECT_EQ(r.Slider1->value(), 0);
        }
        d.SSCommand1->click();
        EXPECT_FALSE(forms::loaded<frmvoicemail>());
        EXPECT_EQ(bytes_of(greeting_path), old_bytes) << limit;
        EXPECT_EQ(leavemsg(), "") << limit;
    }
}

TEST_F(RecorderTest, TheLimitThenStopSavesTheTake) {
    write_old_greeting();
    auto& d = open();
    GreetingRecorder& r = *d.recorder;
    record_tone(r, 500);
    r.Timer1->stop();
    r.Slider1->setValue(299);
    r.Timer1_Timer();
    // Reaching the limit ends the recording but saves nothing; the take waits for Stop, which
    // writes it below.
    EXPECT_EQ(bytes_of(greeting_path), old_bytes);
    r.MMControl1->StopButton->click();
    const auto saved = wave::read_file(greeting_path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_NEAR(saved->seconds(), 0.5, 0.2);
    EXPECT_EQ(leavemsg(), "01200000.wav");
}

TEST_F(RecorderTest, RecordWithoutATemplateIsToldAndKeepsTheGreeting) {
    write_old_greeting();
    // The old greeting has content, so opening the form does not need the template; Record does.
    QFile::remove(install->prompts() + "/greeting.wav");
    auto& d = open();
    GreetingRecorder& r = *d.recorder;
    {
        MessageBoxScript boxes;
        boxes.expect("Unable to record your greeting: prompts/greeting.wav is missing or is not "
                     "a wave file.");
        r.MMControl1->RecordButton->click();
    }
    EXPECT_FALSE(r.Timer1->isActive());
    EXPECT_EQ(r.MMControl1->Mode(), wave::MMControl::Stopped);
    // There is no take to save here, so Stop leaves the file alone and still records its name in
    // the row.
    r.MMControl1->StopButton->click();
    EXPECT_EQ(bytes_of(greeting_path), old_bytes);
    EXPECT_EQ(leavemsg(), "01200000.wav"); // Stop names the greeting that is there
}

TEST_F(RecorderTest, OpeningGivesAMissingOrEmptyGreetingTheTemplateAndLeavesOneWithContent) {
    const QByteArray templ = bytes_of(install->prompts() + "/greeting.wav");
    for (bool empty : {false, true}) {
        QFile::remove(greeting_path);
        // Opening for writing creates the file with no bytes, and the temporary closes it at the
        // end of the statement.
        if (empty) QFile(greeting_path).open(QIODevice::WriteOnly);
        auto& d = open();
        EXPECT_EQ(bytes_of(greeting_path), templ) << empty;
        EXPECT_EQ(d.recorder->MMControl1->Mode(), wave::MMControl::Stopped);
        // The form is closed so that the next round opens it again and looks at the greeting anew.
        d.close();
    }
    write_old_greeting();
    open();
    EXPECT_EQ(bytes_of(greeting_path), old_bytes);
    // Filling in the template and opening the form both leave the name unwritten.
    EXPECT_EQ(leavemsg(), "");
}

TEST_F(RecorderTest, ADamagedGreetingIsToldOnceAndPlayStaysGrey) {
    QFile damaged(greeting_path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is not empty, so it is not replaced by the template, and its content cannot be read
    // as a wave.
    damaged.write("RIFF, but not a wave file");
    damaged.close();
    const QByteArray before = bytes_of(greeting_path);
    // The script has to exist before open, since the box comes up while the form is opening.
    MessageBoxScript boxes;
    boxes.expect("Your greeting could not be read; record a new one.");
    auto& d = open();
    EXPECT_TRUE(boxes.done());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Your greeting could not be read; record a new one.");
    GreetingRecorder& r = *d.recorder;
    EXPECT_FALSE(r.MMControl1->PlayEnabled());
    EXPECT_TRUE(r.MMControl1->RecordEnabled());
    r.MMControl1->PlayButton->click(); // nothing more is said
    EXPECT_EQ(bytes_of(greeting_path), before);
    EXPECT_EQ(leavemsg(), "");
}

TEST_F(RecorderTest, TenTicksShowOneSecondAndASliderClickStartsAgain) {
    auto& d = open();
    GreetingRecorder& r = *d.recorder;
    r.MMControl1->RecordButton->click();
    // With the real timer off, exactly ten ticks are counted.
    r.Timer1->stop();
    for (int i = 0; i < 10; ++i)
        r.Timer1_Timer();
    EXPECT_EQ(r.Label1->text(), "1.0");
    QTest::mouseClick(r.Slider1, Qt::LeftButton);
    EXPECT_EQ(r.Slider1->value(), 0);
    // The click sets the slider back but leaves the label as it was, and the recording goes on.
    EXPECT_EQ(r.Label1->text(), "1.0");
    EXPECT_EQ(r.MMControl1->Mode(), wave::MMControl::Recording);
    r.MMControl1->StopButton->click();
}

TEST_F(RecorderTest, AFailedSaveIsToldAndWritesNoName) {
    auto& d = open();
    GreetingRecorder& r = *d.recorder;
    record_tone(r, 300);
    // Something that is not a file stands where the greeting goes, so the save cannot replace it.
    QFile::remove(greeting_path);
    // A directory with something in it can be neither overwritten by a file nor removed by a plain
    // delete. It is put there after the take, so opening and recording went normally.
    ASSERT_TRUE(QDir().mkpath(greeting_path + "/kept"));
    {
        MessageBoxScript boxes;
        boxes.expect("The greeting could not be saved.  Your earlier greeting is kept.");
        r.MMControl1->StopButton->click();
    }
    EXPECT_TRUE(QFileInfo(greeting_path + "/kept").isDir());
    EXPECT_EQ(leavemsg(), "");
    // The ticks end even though the save failed.
    EXPECT_FALSE(r.Timer1->isActive());
}
