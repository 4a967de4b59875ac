/*
 * Drives one espeak-ng engine for the whole process and plays what it produces through Qt. A
 * caller opens it first and passes the handle to the other calls; a later open makes the earlier
 * handle stale. Speaking gathers all samples in memory through the engine's callback, waits for
 * the last of them, then hands a copy to an audio sink that plays on after the call returns. The
 * engine, the samples and the playback objects sit in one shared Engine.
 */
#include "platform/speech.h"
#include "platform/error.h"
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <espeak-ng/speak_lib.h>
#include <algorithm>
#include <memory>
#include <mutex>

namespace speech {
namespace {

enum class Init { NotYet, Ready, Failed };

// Members are destroyed in reverse order, so the sink goes before the buffer it reads and the
// buffer before pcm, which it points to.
struct Engine {
    Init init = Init::NotYet;
    int sample_rate = 0;
    int initialisations = 0;
    long last_handle = 0;
    std::mutex samples_lock; // the callback runs on the engine's thread
    std::vector<short> samples;
    QByteArray pcm;
    std::unique_ptr<QBuffer> source;
    std::unique_ptr<QAudioSink> sink;
    std::function<bool()> refuse;
};

Engine& engine() {
    static Engine e;
    return e;
}

// Called repeatedly during one synthesis, each time with the next piece, so it appends. At the end
// espeak-ng calls it with a null wav, which adds nothing.
int synth_callback(short* wav, int count, espeak_EVENT*) {
    if (wav && count > 0) {
        Engine& e = engine();
        std::lock_guard lock(e.samples_lock);
        e.samples.insert(e.samples.end(), wav, wav + count);
    }
    return 0; // go on synthesising
}

void stop_playback() {
    Engine& e = engine();
    if (e.sink) e.sink->stop();
    // The sink reads from source, so it must go first.
    e.sink.reset();
    e.source.reset();
}

// Maps value along two straight pieces that meet at mid; low, mid and high must be strictly
// rising, or a division by zero follows. Division drops the fraction: speed 175 gives 175 + 75 *
// 275 / 150 = 312.
int linear(int value, int low, int mid, int high, int out_low, int out_mid, int out_high) {
    value = std::clamp(value, low, high);
    if (value <= mid) return out_low + (value - low) * (out_mid - out_low) / (mid - low);
    return out_mid + (value - mid) * (out_high - out_mid) / (high - mid);
}

} // namespace

int rate_for_speed(int speed) {
    return linear(speed, 50, 100, 250, 80, 175, 450);
}

int pitch_for(int pitch) {
    return linear(pitch, 50, 100, 400, 0, 50, 100);
}

int volume_for(int volume) {
    return std::clamp(volume, 0, 16) * 100 / 16;
}

QString voice_name(int voice) {
    if (voice >= 0 && voice <= 7) return QStringLiteral("en-us+m%1").arg(voice + 1);
    if (voice == 8) return QStringLiteral("en-us+f1");
    if (voice == 9) return QStringLiteral("en-us+f2");
    return QStringLiteral("en-us");
}

void set_open_refusal(std::function<bool()> refuse) {
    engine().refuse = std::move(refuse);
}

// Writes handle only on success; 1 means refused by the hook and 2 that the engine did not
// initialise.
int open(long& handle) {
    Engine& e = engine();
    if (e.refuse && e.refuse()) return 1;
    if (e.init == Init::NotYet) {
        // A second initialise of espeak-ng can hang, so the first answer stands for the run.
        // Without DONT_EXIT espeak-ng ends the whole process when it cannot load its data.
        const int rate =
            espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        ++e.initialisations;
        if (rate <= 0) {
            e.init = Init::Failed;
        } else {
            e.init = Init::Ready;
            e.sample_rate = rate;
            espeak_SetSynthCallback(synth_callback);
        }
    }
    if (e.init != Init::Ready) return 2;
    // The new handle takes over the one engine, so speech started under the previous handle stops.
    // Handles count up from 1, which leaves 0 as never valid.
    stop_playback();
    handle = ++e.last_handle;
    return 0;
}

namespace {

// Only the newest handle passes; an older one throws, as does any handle before a successful open.
void require(long handle) {
    if (engine().init != Init::Ready || handle != engine().last_handle || handle == 0)
        throw AppError(err::General, "The speech engine is not open.");
}

} // namespace

void set_voice(long handle, int voice) {
    require(handle);
    espeak_SetVoiceByName(voice_name(voice).toLatin1().constData());
}

void set_speed(long handle, int speed) {
    require(handle);
    espeak_SetParameter(espeakRATE, rate_for_speed(speed), 0);
}

void set_pitch(long handle, int pitch) {
    require(handle);
    espeak_SetParameter(espeakPITCH, pitch_for(pitch), 0);
}

void set_volume(long handle, int volume) {
    require(handle);
    espeak_SetParameter(espeakVOLUME, volume_for(volume), 0);
}

void speak(long handle, const QString& text) {
    require(handle);
    Engine& e = engine();
    // Must come before pcm is replaced below, since a running sink would still be reading it.
    stop_playback();
    {
        std::lock_guard lock(e.samples_lock);
        e.samples.clear();
    }
    const QByteArray utf8 = text.toUtf8();
    // The size includes the terminating zero byte.
    espeak_Synth(utf8.constData(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, nullptr);
    // Waits until the callback has received everything; without it the copy below could miss the
    // end of the text.
    espeak_Synchronize();

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) throw AppError(err::General, "There is no sound output.");
    QAudioFormat format;
    format.setSampleRate(e.sample_rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    {
        std::lock_guard lock(e.samples_lock);
        e.pcm = QByteArray(reinterpret_cast<const char*>(e.samples.data()),
                           qsizetype(e.samples.size() * sizeof(short)));
    }
    e.source = std::make_unique<QBuffer>(&e.pcm);
    e.source->open(QIODevice::ReadOnly);
    e.sink = std::make_unique<QAudioSink>(device, format);
    e.sink->start(e.source.get());
    if (e.sink->error() != QAudio::NoError) {
        stop_playback();
        throw AppError(err::General, "The sound output did not start.");
    }
}

void close(long handle) {
    // A stale handle is ignored without an error, so a late close cannot cut off the speech of a
    // newer one.
    if (handle == engine().last_handle) stop_playback();
}

State state() {
    Engine& e = engine();
    State s;
    {
        std::lock_guard lock(e.samples_lock);
        s.samples = e.samples;
    }
    s.sample_rate = e.sample_rate;
    s.initialisations = e.initialisations;
    // The engine is asked for its values only once initialised; before that the voice stays empty
    // and the numbers 0.
    if (e.init == Init::Ready) {
        if (espeak_VOICE* v = espeak_GetCurrentVoice(); v && v->identifier)
            s.voice = QString::fromUtf8(v->identifier);
        s.pitch = espeak_GetParameter(espeakPITCH, 1);
        s.rate = espeak_GetParameter(espeakRATE, 1);
        s.volume = espeak_GetParameter(espeakVOLUME, 1);
    }
    s.playing = e.sink && e.sink->state() == QAudio::ActiveState;
    return s;
}

} // namespace speech
