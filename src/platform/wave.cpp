/*
 * Turns PCM wave files into Sound values and back, and plays and records them through Qt's audio
 * classes behind a three-button widget. The opened file lives in sound_ and a new recording in
 * take_; play prefers the take, and save writes it out and makes it the new sound_. The end_
 * helpers release the devices but leave mode_ alone, so the commands set the mode afterwards
 * through set_mode, which tells listeners. Button clicks are merely passed on as signals: whoever
 * owns the control calls record, play or stop in answer.
 */
#include "platform/wave.h"
#include "platform/error.h"
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QMediaDevices>
#include <QPainter>
#include <QSaveFile>
#include <QToolButton>
#include <QtEndian>

namespace wave {

// At 8000 Hz, 16-bit mono, a second takes 8000 * 2 = 16000 bytes, so 40000 bytes last 2.5 seconds.
// A zero rate or frame size gives 0 instead of a division by zero.
double Sound::seconds() const {
    const int per_second = sample_rate * frame_bytes();
    return per_second > 0 ? double(data.size()) / per_second : 0.0;
}

namespace {

// Reads without a bounds check: the caller makes sure that four bytes lie at p.
quint32 u32(const char* p) {
    return qFromLittleEndian<quint32>(p);
}
quint16 u16(const char* p) {
    return qFromLittleEndian<quint16>(p);
}

// Any depth other than 8 is taken as 16-bit; parse lets no third depth through.
QAudioFormat audio_format(const Sound& s) {
    QAudioFormat f;
    f.setSampleRate(s.sample_rate);
    f.setChannelCount(s.channels);
    f.setSampleFormat(s.bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    return f;
}

AppError device_error(const QString& what) {
    return AppError(err::General, what);
}

} // namespace

// Walks the chunks after the 12-byte RIFF header, skipping unknown ones, and returns at the first
// data chunk. The fmt chunk has to come earlier, because the frame size is needed to cut the
// samples.
std::optional<Sound> parse(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const qsizetype size = bytes.size();
    if (size < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    std::optional<Sound> sound;
    bool have_format = false;
    qsizetype at = 12;
    while (at + 8 <= size) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 length = u32(p + at + 4);
        const qsizetype body = at + 8;
        // The comparison is made unsigned in 64 bits, so a huge length in the file cannot turn
        // negative and pass. The loop condition keeps size - body at zero or more.
        if (length > quint64(size - body)) {
            // A data chunk cut short still holds what was written.
            if (id != "data" || !have_format) return std::nullopt;
        }
        const qsizetype usable = std::min<qsizetype>(length, size - body);
        if (id == "fmt ") {
            // The fields read below end at byte 16 of the chunk; a longer fmt chunk is accepted
            // and its rest ignored.
            if (usable < 16) return std::nullopt;
            const quint16 tag = u16(p + body);
            Sound s;
            s.channels = u16(p + body + 2);
            // A rate too big for int turns negative here and then fails the range check.
            s.sample_rate = int(u32(p + body + 4));
            s.bits = u16(p + body + 14);
            if (tag != 1 || (s.channels != 1 && s.channels != 2) || (s.bits != 8 && s.bits != 16) ||
                s.sample_rate < 1000 || s.sample_rate > 192000)
                return std::nullopt;
            sound = s;
            have_format = true;
        } else if (id == "data") {
            if (!have_format) return std::nullopt;
            // Keeps whole frames: with 4-byte frames, 10 usable bytes become 8. The format check
            // above rules out a frame size of zero.
            sound->data = bytes.mid(body, usable - usable % sound->frame_bytes());
            return sound;
        }
        // Chunks start at even offsets, so an odd length is followed by a pad byte: a 5-byte body
        // at 20 puts the next chunk at 26.
        at = body + usable + (usable & 1);
    }
    return std::nullopt;
}

std::optional<Sound> read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(f.readAll());
}

// Builds the fixed 44-byte header followed by the samples. One second of 8000 Hz, 16-bit mono
// gives a data length of 16000, a RIFF length of 16036 (36 header bytes follow that field), a byte
// rate of 16000 and a frame size of 2.
QByteArray to_bytes(const Sound& s) {
    QByteArray out(44, '\0');
    char* p = out.data();
    auto put32 = [](char* at, quint32 v) { qToLittleEndian<quint32>(v, at); };
    auto put16 = [](char* at, quint16 v) { qToLittleEndian<quint16>(v, at); };
    memcpy(p, "RIFF", 4);
    put32(p + 4, quint32(36 + s.data.size()));
    memcpy(p + 8, "WAVEfmt ", 8);
    put32(p + 16, 16);
    put16(p + 20, 1);
    put16(p + 22, quint16(s.channels));
    put32(p + 24, quint32(s.sample_rate));
    put32(p + 28, quint32(s.sample_rate * s.frame_bytes()));
    put16(p + 32, quint16(s.frame_bytes()));
    put16(p + 34, quint16(s.bits));
    memcpy(p + 36, "data", 4);
    put32(p + 40, quint32(s.data.size()));
    out += s.data;
    return out;
}

bool write_file(const QString& path, const Sound& sound) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = to_bytes(sound);
    // A short write counts as failure; cancelling makes sure that the partial file never replaces
    // the old one.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

namespace {

enum class Glyph { Play, Stop, Record };

QIcon glyph_icon(Glyph g) {
    QPixmap pm(24, 24);
    // A new pixmap holds undefined pixels, so it is cleared before the glyph is drawn.
    pm.fill(Qt::transparent);
    QPainter paint(&pm);
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(Qt::NoPen);
    switch (g) {
    case Glyph::Play:
        paint.setBrush(QColor(0, 110, 0));
        paint.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(20, 12), QPointF(7, 20)}));
        break;
    case Glyph::Stop:
        paint.setBrush(Qt::black);
        paint.drawRect(6, 6, 12, 12);
        break;
    case Glyph::Record:
        paint.setBrush(QColor(200, 0, 0));
        paint.drawEllipse(QPointF(12, 12), 7, 7);
        break;
    }
    return QIcon(pm);
}

QToolButton* device_button(QWidget* parent, const char* name, const QString& tip, Glyph g) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(glyph_icon(g));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(tip);
    // The button shows an icon and no text, so a screen reader needs the tip as its name.
    b->setAccessibleName(tip);
    b->setAutoRaise(false);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

} // namespace

MMControl::MMControl(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PlayButton = device_button(this, "PlayButton", "Play", Glyph::Play);
    StopButton = device_button(this, "StopButton", "Stop", Glyph::Stop);
    RecordButton = device_button(this, "RecordButton", "Record", Glyph::Record);
    row->addWidget(PlayButton);
    row->addWidget(StopButton);
    row->addWidget(RecordButton);
    connect(PlayButton, &QToolButton::clicked, this, &MMControl::PlayClick);
    connect(StopButton, &QToolButton::clicked, this, &MMControl::StopClick);
    connect(RecordButton, &QToolButton::clicked, this, &MMControl::RecordClick);
}

// Members are destroyed in reverse order of declaration, which would take playing_ and output_
// away while sink_ still reads them; hence the explicit resets.
MMControl::~MMControl() {
    // The devices go before the buffers they read and write.
    source_.reset();
    sink_.reset();
}

void MMControl::setPlayEnabled(bool on) {
    PlayButton->setEnabled(on);
}
void MMControl::setRecordEnabled(bool on) {
    RecordButton->setEnabled(on);
}
void MMControl::setStopEnabled(bool on) {
    StopButton->setEnabled(on);
}
bool MMControl::PlayEnabled() const {
    return PlayButton->isEnabled();
}
bool MMControl::RecordEnabled() const {
    return RecordButton->isEnabled();
}

// Stores the mode before the signal, so a slot that asks Mode() sees the new value. Setting the
// same mode again emits nothing.
void MMControl::set_mode(int mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit ModeChanged(mode);
}

void MMControl::open() {
    if (mode_ != NotOpen) close();
    auto s = read_file(FileName);
    if (!s) throw AppError(err::FileNotFound, "The wave file could not be opened.");
    sound_ = *s;
    take_.reset();
    set_mode(Stopped);
}

void MMControl::close() {
    end_recording();
    end_playing();
    take_.reset();
    sound_ = Sound();
    set_mode(NotOpen);
}

// Runs on each readyRead and once more from end_recording, to fetch what arrived since the last
// signal.
void MMControl::drain_input() {
    if (input_ && take_) take_->data += input_->readAll();
}

// Drains first, because input_ belongs to source_ and goes with it. The take is then cut to whole
// frames: 1002 bytes of 16-bit stereo become 1000.
void MMControl::end_recording() {
    if (!source_) return;
    drain_input();
    source_->stop();
    source_.reset();
    input_ = nullptr;
    if (take_) take_->data.chop(take_->data.size() % take_->frame_bytes());
}

void MMControl::end_playing() {
    if (!sink_) return;
    // Disconnected before stop(), whose state change would otherwise set the mode to Stopped and
    // emit ModeChanged in the middle of a command.
    sink_->disconnect(this);
    sink_->stop();
    sink_.reset();
    output_.reset();
}

void MMControl::record(const std::optional<Sound>& like) {
    if (mode_ == NotOpen && !like) throw device_error("The wave device is not open.");
    end_recording();
    end_playing();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) throw device_error("There is no sound input.");
    // Only the format is carried over; the samples are dropped on the next line.
    Sound fresh = like ? *like : sound_;
    fresh.data.clear();
    auto source = std::make_unique<QAudioSource>(device, audio_format(fresh));
    QIODevice* input = source->start();
    if (!input || source->error() != QAudio::NoError)
        throw device_error("The sound input did not start.");
    // The old take is replaced only now that the input runs, so a failed start keeps it.
    take_ = fresh;
    source_ = std::move(source);
    input_ = input;
    connect(input_, &QIODevice::readyRead, this, &MMControl::drain_input);
    set_mode(Recording);
}

void MMControl::play() {
    if (mode_ == Recording) return;
    if (mode_ == NotOpen && !take_) throw device_error("The wave device is not open.");
    end_playing();
    const Sound& what = take_ ? *take_ : sound_;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) throw device_error("There is no sound output.");
    // The buffer reads from this member, not from the take or file, so that save() can replace
    // those during playback.
    playing_ = what.data;
    output_ = std::make_unique<QBuffer>(&playing_);
    output_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, audio_format(what));
    connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        // The end of the sound: the device is stopped again.
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            // The sink is left standing, since deleting it inside its own signal would pull it
            // from under the caller; the next command that ends playback removes it.
            if (mode_ == Playing) set_mode(Stopped);
        }
    });
    sink_->start(output_.get());
    if (sink_->error() != QAudio::NoError) {
        end_playing();
        throw device_error("The sound output did not start.");
    }
    set_mode(Playing);
}

void MMControl::stop() {
    end_recording();
    end_playing();
    if (mode_ == Recording || mode_ == Playing) set_mode(Stopped);
}

// Stopping is enough, as play() starts from the first sample with a new buffer.
void MMControl::prev() {
    stop();
}

void MMControl::save() {
    if (mode_ == Recording) {
        end_recording();
        set_mode(Stopped);
    }
    if (!take_) return;
    // When the write fails the take is still held, so the save can be tried again.
    if (!write_file(FileName, *take_))
        throw AppError(err::General, "The wave file could not be written.");
    sound_ = *take_;
    take_.reset();
    if (mode_ == NotOpen) set_mode(Stopped);
}

} // namespace wave
