/*
 * Starts a pulseaudio daemon as a forked child, waits until it answers on its Unix socket, then
 * points this process's sound clients at it through environment variables. The server's script,
 * client configuration, socket and microphone pipe share one runtime folder, which the destructor
 * deletes after the feeder thread and the server have ended. A tone comes from a separate thread
 * writing samples into the pipe. The variables are set only once the server answers, so shared()
 * has to be called before the first sound connection.
 */
#include "support/pulse.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {

void write_text(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

// mkdtemp() replaces the X's in place, so it gets a writable byte copy. An empty result makes the
// constructor return with pid_ still 0, which running() reports as false.
QString make_runtime_folder() {
    QString base = QDir::tempPath() + "/notavo-pulse-XXXXXX";
    QByteArray templ = base.toLocal8Bit();
    if (!mkdtemp(templ.data())) return {};
    return QString::fromLocal8Bit(templ);
}

// The server is named with -s because PULSE_SERVER is not set until this has succeeded. A pactl
// that cannot start or takes over two seconds counts as no answer.
bool server_answers(const QString& server) {
    QProcess pactl;
    pactl.start("pactl", {"-s", server, "info"});
    if (!pactl.waitForFinished(2000)) {
        pactl.kill();
        pactl.waitForFinished(1000);
        return false;
    }
    return pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0;
}

} // namespace

PrivatePulse& PrivatePulse::shared() {
    static PrivatePulse pulse;
    return pulse;
}

QString PrivatePulse::fifo() const {
    return runtime_ + "/microphone.fifo";
}

PrivatePulse::PrivatePulse() {
    runtime_ = make_runtime_folder();
    if (runtime_.isEmpty()) return;
    write_text(runtime_ + "/server.pa",
               "load-module module-native-protocol-unix auth-anonymous=1\n"
               "load-module module-null-sink sink_name=speaker\n"
               "load-module module-pipe-source source_name=microphone file=" +
                   fifo() +
                   " format=s16le rate=16000 channels=1\n"
                   "set-default-sink speaker\n"
                   "set-default-source microphone\n");
    write_text(runtime_ + "/client.conf", "autospawn = no\n");

    // Converted before the fork, so the child needs no Qt calls to build its strings.
    const QByteArray runtime = runtime_.toLocal8Bit();
    const QByteArray script = (runtime_ + "/server.pa").toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        // The server ends with the test process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // pulseaudio puts its socket in pulse/native under XDG_RUNTIME_DIR, the path polled below.
        // HOME keeps its own files out of the user's home folder.
        setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        setenv("HOME", runtime.constData(), 1);
        unsetenv("PULSE_SERVER");
        const int null_fd = ::open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        execlp("pulseaudio", "pulseaudio", "-n", "-F", script.constData(), "--daemonize=no",
               "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr",
               static_cast<char*>(nullptr));
        // Reached only when the exec fails. _exit() skips the exit handlers copied from the
        // parent, and the parent's waitpid() sees the child end.
        _exit(127);
    }
    if (child < 0) return;
    pid_ = child;

    const QString server = "unix:" + runtime_ + "/pulse/native";
    QElapsedTimer waited;
    waited.start();
    bool up = false;
    while (waited.elapsed() < 15000) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            pid_ = 0; // it ended at once
            return;
        }
        // The cheap test for the socket comes first, so that pactl is not started every 50 ms
        // while the server is still loading.
        if (QFile::exists(runtime_ + "/pulse/native") && server_answers(server)) {
            up = true;
            break;
        }
        QThread::msleep(50);
    }
    if (!up) {
        stop();
        return;
    }
    qputenv("PULSE_SERVER", server.toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", (runtime_ + "/client.conf").toLocal8Bit());
}

PrivatePulse::~PrivatePulse() {
    stop_tone();
    stop();
    if (!runtime_.isEmpty()) QDir(runtime_).removeRecursively();
}

// Clearing pid_ first makes a second call do nothing. The server has 100 waits of 20 ms, about two
// seconds, to end on SIGTERM before SIGKILL; the waitpid() calls also reap it.
void PrivatePulse::stop() {
    if (pid_ <= 0) return;
    const pid_t pid = pid_t(pid_);
    pid_ = 0;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        QThread::msleep(20);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void PrivatePulse::start_tone(double frequency, double amplitude) {
    // Assigning to a std::thread that is still joinable would terminate the process, so an earlier
    // tone is joined first.
    stop_tone();
    feeding_ = true;
    const std::string path = fifo().toStdString();
    feeder_ = std::thread([this, path, frequency, amplitude] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0) return;
        constexpr int rate = 16000;
        constexpr int chunk = rate / 50; // 20 ms
        std::vector<short> samples(chunk);
        long long written = 0;
        const auto start = std::chrono::steady_clock::now();
        while (feeding_) {
            for (int i = 0; i < chunk; ++i)
                samples[i] = short(std::lround(
                    amplitude * std::sin(2 * M_PI * frequency * double(written + i) / rate)));
            if (::write(fd, samples.data(), samples.size() * sizeof(short)) < 0) break;
            written += chunk;
            // Each deadline is counted from the start, so late wake-ups do not add up: after 50
            // chunks of 320 samples, written is 16000 and the deadline is start plus 1000000
            // microseconds.
            std::this_thread::sleep_until(start + std::chrono::microseconds(written * 1000000 / rate));
        }
        ::close(fd);
    });
}

// The feeder looks at the flag once per chunk. Without a feeder this does nothing.
void PrivatePulse::stop_tone() {
    feeding_ = false;
    if (feeder_.joinable()) feeder_.join();
}

void use_no_sound_server() {
    const QString folder = QDir::tempPath();
    qputenv("PULSE_SERVER", "unix:/nonexistent/notavo/pulse/native");
    const QString conf = folder + QStringLiteral("/notavo-no-sound-%1.conf").arg(getpid());
    write_text(conf, "autospawn = no\n");
    qputenv("PULSE_CLIENTCONFIG", conf.toLocal8Bit());
}

} // namespace testsupport
