#include "support/fixture.h"
#include "store/database.h"
#include <QFile>
#include <gtest/gtest.h>

namespace testsupport {

TempInstall::TempInstall(int product_no, std::vector<store::UserSpec> users, bool with_data) {
    QDir root(dir_.path());
    root.mkpath("data");
    root.mkpath("prompts");
    // A tiny wave file stands in for the greeting template.
    QFile greeting(prompts() + "/greeting.wav");
    if (greeting.open(QIODevice::WriteOnly)) greeting.write("RIFF\0\0\0\0WAVE", 12);
    if (with_data) store::create_data_file(data_path(), product_no, users);
    // Fictitious support endpoints of the installation.
    QFile settings(dir_.path() + "/notavo-install.ini");
    if (settings.open(QIODevice::WriteOnly)) settings.write(install_settings_text);
    old_cwd_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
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
