#pragma once
// A configuration folder of the test's own (XDG_CONFIG_HOME), put back when the test ends.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace testsupport {

class TempConfig {
  public:
    TempConfig() : old_(qgetenv("XDG_CONFIG_HOME")) { use(); }
    ~TempConfig() { qputenv("XDG_CONFIG_HOME", old_); }
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    // Makes this the configuration folder again (after another TempConfig took over).
    void use() const { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
    QString home() const { return dir_.path(); }
    QString folder() const { return dir_.path() + "/notavo"; }

  private:
    QTemporaryDir dir_;
    QByteArray old_;
};

inline int mode_of(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}

} // namespace testsupport
