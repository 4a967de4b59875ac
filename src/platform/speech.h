#pragma once
// The text-to-speech engine: open, voice, speed, pitch, volume, speak, close, over espeak-ng.
// Speech is synthesised into memory and played through the sound server; speak() returns while
// it plays and close() stops it.
#include <QString>
#include <functional>
#include <vector>

namespace speech {

// 0 = the engine is open and `handle` names it; any other value = it is not. The engine is
// initialised once per process, at the first open; a refused initialise is never retried.
int open(long& handle);
// The voice by number: 0-7 male voices 1-8, 8 and 9 female voices 1 and 2, any other the
// plain voice.
void set_voice(long handle, int voice);
// Speed 50-250 (100 normal), pitch 50-400 (100 normal), volume 0-16; outside values are clamped.
void set_speed(long handle, int speed);
void set_pitch(long handle, int pitch);
void set_volume(long handle, int volume);
// Speaks plain text. Throws AppError when there is no sound output or it fails to start.
void speak(long handle, const QString& text);
// Stops any speech still playing. The engine itself stays initialised.
void close(long handle);

// What the engine now holds, for tests and diagnostics.
struct State {
    std::vector<short> samples; // the last text synthesised
    int sample_rate = 0;
    QString voice; // the engine's voice identifier
    int pitch = 0, rate = 0, volume = 0; // engine units
    bool playing = false;
    int initialisations = 0;
};
State state();

// The engine values the settings give.
int rate_for_speed(int speed);
int pitch_for(int pitch);
int volume_for(int volume);
QString voice_name(int voice);

// Test seam: when it returns true, open() is refused as if the engine failed to start.
void set_open_refusal(std::function<bool()> refuse);

} // namespace speech
