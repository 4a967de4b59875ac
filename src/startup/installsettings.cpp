/*
 * Locates the settings file from the data file's path and reads single values from it; while no
 * path can be formed, each setting reads empty.
 */
#include "startup/installsettings.h"
#include "platform/profile.h"
#include "startup/User.h"
#include <QDir>
#include <QFileInfo>

QString install_settings_path() {
    if (User::data_path.isEmpty()) return {};
    QDir folder = QFileInfo(User::data_path).absoluteDir();
    if (!folder.cdUp()) return {};
    return folder.absoluteFilePath("notavo-install.ini");
}

QString install_setting(const QString& section, const QString& key) {
    const QString path = install_settings_path();
    if (path.isEmpty()) return {};
    return profile::GetPrivateProfileString(section, key, QString(), path);
}
