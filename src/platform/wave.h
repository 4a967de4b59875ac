#pragma once
// Wave audio: PCM wave files read and written by our own code, and the multimedia control that
// opens one, records into it, plays it and saves it, with its Play, Stop and Record buttons.
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QAudioSink;
class QAudioSource;
class QBuffer;
class QIODevice;
class QToolButton;

namespace wave {

// Integer PCM: 8-bit (unsigned) or 16-bit (signed, little-endian), mono or stereo, any rate.
struct Sound {
    int sample_rate = 8000;
    int channels = 1;
    int bits = 16;
    QByteArray data; // the samples as they lie in the file
    int frame_bytes() const { return channels * bits / 8; }
    double seconds() const;
};

// The sound of a PCM wave file; nothing when the file is missing, unreadable or of another kind.
std::optional<Sound> read_file(const QString& path);
std::optional<Sound> parse(const QByteArray& bytes);
QByteArray to_bytes(const Sound& sound);
// Writes beside the file and renames it over the old one, so a failed write keeps the old file.
bool write_file(const QString& path, const Sound& sound);

// The multimedia control. Commands that the device cannot carry out throw AppError and leave
// the mode as it was.
class MMControl : public QWidget {
    Q_OBJECT
  public:
    enum Modes { NotOpen = 524, Stopped = 525, Playing = 526, Recording = 527 };

    explicit MMControl(QWidget* parent = nullptr);
    ~MMControl() override;

    bool Wait = false;
    QString DeviceType;
    QString FileName;
    int Mode() const { return mode_; }

    void open();   // reads FileName
    void close();  // stops and forgets the file and any take
    // A new take in the format of `like` (the open file's when none is given); with a format
    // given the device need not be open, and the take is saved to FileName.
    void record(const std::optional<Sound>& like = std::nullopt);
    void play();   // the take when there is one, else the file
    void stop();
    void prev(); // back to the start: ends a recording or playback
    // Writes the take over FileName (beside, then renamed); nothing without a take.
    void save();
    bool has_take() const { return take_.has_value(); }
    const std::optional<Sound>& take() const { return take_; }
    const Sound& sound() const { return sound_; }

    void setPlayEnabled(bool on);
    void setRecordEnabled(bool on);
    void setStopEnabled(bool on);
    bool PlayEnabled() const;
    bool RecordEnabled() const;

    QToolButton* PlayButton;
    QToolButton* StopButton;
    QToolButton* RecordButton;

  signals:
    void PlayClick();
    void StopClick();
    void RecordClick();
    void ModeChanged(int mode);

  private:
    void set_mode(int mode);
    void end_recording();
    void end_playing();
    void drain_input();

    int mode_ = NotOpen;
    Sound sound_;
    std::optional<Sound> take_;
    std::unique_ptr<QAudioSource> source_;
    QIODevice* input_ = nullptr;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> output_;
    QByteArray playing_;
};

} // namespace wave
