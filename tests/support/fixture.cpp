#include "support/fixture.h"
#include "store/database.h"
#include "platform/wave.h"
#include <cmath>
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

TempInstall::TempInstall(int product_no, std::vector<store::NewUser> users, bool with_data) {
    QDir root(dir_.path());
    root.mkpath("data");
    root.mkpath("prompts");
    wave::write_file(prompts() + "/greeting.wav", template_greeting());
    if (with_data) store::create_data_file(data_path(), product_no, users);
    // Fictitious support endpoints of the installation.
    QFile settings(dir_.path() + "/notavo-install.ini");
    if (settings.open(QIODevice::WriteOnly)) settings.write(install_settings_text);
    old_cwd_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
}

wave::Sound TempInstall::template_greeting() {
    // Half a second of a quiet 300 Hz tone: 8 kHz, 16-bit, mono, as delivered templates are.
    wave::Sound s;
    s.sample_rate = 8000;
    s.channels = 1;
    s.bits = 16;
    s.data.resize(8000);
    auto* samples = reinterpret_cast<qint16*>(s.data.data());
    for (int i = 0; i < 4000; ++i)
        samples[i] = qint16(std::lround(2000 * std::sin(2 * M_PI * 300 * i / 8000.0)));
    return s;
}

void TempInstall::append_install_settings(const QString& text) const {
    QFile settings(dir_.path() + "/notavo-install.ini");
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Append) ||
        settings.write(text.toUtf8()) < 0)
        ADD_FAILURE() << "could not add to notavo-install.ini";
}

TempInstall::~TempInstall() {
    QDir::setCurrent(old_cwd_);
}

QVariant TempInstall::scalar(const QString& sql, const QVariantList& params) const {
    return Database::open(data_path())->scalar(sql, params);
}

void TempInstall::exec(const QString& sql, const QVariantList& params) const {
    Database::open(data_path())->exec(sql, params);
}

int TempInstall::count(const QString& sql, const QVariantList& params) const {
    return scalar("select count(*) from (" + sql + ")", params).toInt();
}

} // namespace testsupport
