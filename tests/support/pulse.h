#pragma once
// A private PulseAudio sound server for the tests: a null sink as the speaker and a FIFO pipe
// source (s16le, 16 kHz, mono) as the microphone, under a runtime folder of its own. Qt
// Multimedia connects to a sound server once per process, so one server serves the whole test
// process; it is stopped by its pid when the process ends (and dies with the process if that
// is killed).
#include <QString>
#include <atomic>
#include <thread>

namespace testsupport {

class PrivatePulse {
  public:
    // The process's server, started at the first call. running() says whether it came up.
    static PrivatePulse& shared();
    ~PrivatePulse();
    bool running() const { return pid_ > 0; }
    QString fifo() const;

    // Feeds a sine tone (peak amplitude of 32767) into the microphone at real-time pace from a
    // thread, until stop_tone(). While nothing feeds it the microphone gives silence.
    void start_tone(double frequency, double amplitude);
    void stop_tone();

  private:
    PrivatePulse();
    void stop();
    QString runtime_;
    long long pid_ = 0;
    std::thread feeder_;
    std::atomic<bool> feeding_{false};
};

// Points this process's sound clients at a server that does not exist (and forbids starting
// one), for the case of a machine without a sound server. Call before anything plays.
void use_no_sound_server();

} // namespace testsupport
