// notavo-greeting: writes a greeting template (a PCM wave, 8 kHz, 16-bit, mono) to PATH, as an
// installation delivers one in its prompts folder. An existing file is never overwritten.
#include "platform/wave.h"
#include <QFileInfo>
#include <QString>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: notavo-greeting PATH\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        std::fprintf(stderr, "notavo-greeting: %s exists\n", argv[1]);
        return 1;
    }
    // A second of a soft two-note chime.
    wave::Sound s;
    s.data.resize(2 * 8000);
    auto* samples = reinterpret_cast<qint16*>(s.data.data());
    for (int i = 0; i < 8000; ++i) {
        const double t = i / 8000.0;
        const double f = i < 4000 ? 660 : 523;
        const double fade = std::exp(-3.0 * std::fmod(t, 0.5));
        samples[i] = qint16(std::lround(6000 * fade * std::sin(2 * M_PI * f * t)));
    }
    if (!wave::write_file(path, s)) {
        std::fprintf(stderr, "notavo-greeting: %s could not be written\n", argv[1]);
        return 1;
    }
    return 0;
}
