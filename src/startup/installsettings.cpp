/*
 * Finds the installation folder, reads single settings from its file, and decides at start-up
 * where the data lives. install_setting works from User::data_path and so needs the data's place
 * to be known, while data_location takes the start folder instead and can run before that.
 * data_location returns a data file location, a server connection string or a refusal text for the
 * caller to show; it throws nothing of its own.
 */
#include "startup/installsettings.h"
#include "platform/profile.h"
#include "startup/User.h"
#include "store/database.h"
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString installation_folder() {
    // A server path has no folder on disk to climb from, so the folder is taken from User instead.
    if (store::is_server_path(User::data_path)) return User::server_install_folder;
    // For a data file /srv/app/data/x.mdb this gives /srv/app/data, and cdUp() makes it /srv/app.
    QDir folder = QFileInfo(User::data_path).absoluteDir();
    folder.cdUp();
    return folder.absolutePath();
}

QString install_settings_path() {
    if (User::data_path.isEmpty()) return {};
    return QDir(installation_folder()).absoluteFilePath("notavo-install.ini");
}

QString install_setting(const QString& section, const QString& key) {
    const QString path = install_settings_path();
    if (path.isEmpty()) return {};
    return profile::GetPrivateProfileString(section, key, QString(), path);
}

namespace {

const QString database_section = QStringLiteral("Database");

// libpq takes a connection string in two forms, a URI or key=value pairs, and each needs its own
// way of adding a parameter.
bool is_uri(const QString& conninfo) {
    return conninfo.startsWith("postgresql://") || conninfo.startsWith("postgres://");
}

// The connection string with libpq's password file named in it, in the string's own form.
QString with_passfile(const QString& conninfo, const QString& passfile) {
    if (is_uri(conninfo)) {
        // Percent-encoding keeps characters such as & or a space in the path from breaking the
        // URI: "/etc/db pass" becomes "%2Fetc%2Fdb%20pass".
        const QString value = QString::fromLatin1(QUrl::toPercentEncoding(passfile));
        return conninfo + (conninfo.contains('?') ? "&" : "?") + "passfile=" + value;
    }
    QString quoted = passfile;
    // Backslashes are doubled first; in the other order the backslash put before a quote would be
    // doubled too and the quote would end the value early. The path C:\it's becomes 'C:\\it\'s'.
    quoted.replace("\\", "\\\\").replace("'", "\\'");
    return conninfo + " passfile='" + quoted + "'";
}

} // namespace

DataLocation data_location(const QString& start_folder) {
    DataLocation where;
    const QString file = QDir(start_folder).absoluteFilePath("notavo-install.ini");
    auto value = [&](const char* key) {
        return profile::find_whole_value(database_section, key, file);
    };
    // Clears the server fields as well, because the password file test below refuses after they
    // have been set. A caller thus never gets a refusal together with a usable connection.
    auto refuse = [&](const QString& why) {
        where.on_server = false;
        where.conninfo.clear();
        where.refusal = QStringLiteral("The installation settings %1 cannot be used: %2")
                            .arg(QDir::toNativeSeparators(file), why);
        return where;
    };
    // The database password is libpq's to find (its password file); a copy in this file would
    // be readable wherever the installation folder is shared.
    if (value("Password"))
        return refuse("the section [Database] holds the key Password. The database password "
                      "must not be kept in this file: keep it in the password file that "
                      "PassFile names (readable by its owner alone), and remove the key.");
    const QString engine = value("Engine").value_or(QString()).trimmed();
    // No engine named means a data file: on_server stays false and refusal stays empty. The
    // Password test above has already run, so it holds for data file installations too.
    if (engine.isEmpty()) return where;
    if (engine.compare("postgresql", Qt::CaseInsensitive) != 0)
        return refuse("the key Engine of the section [Database] names an engine this program "
                      "does not know; the one it knows is postgresql.");
    const QString conninfo = value("Connection").value_or(QString()).trimmed();
    if (conninfo.isEmpty())
        return refuse("the section [Database] names the engine postgresql but has no "
                      "Connection (host=... port=... dbname=... user=...).");
    if (!store::conninfo_valid(conninfo))
        return refuse("the key Connection of the section [Database] is not a valid connection "
                      "string (host=... port=... dbname=... user=...).");
    if (store::conninfo_has_password(conninfo))
        return refuse("the key Connection of the section [Database] holds a password. The "
                      "database password must not be kept in this file: keep it in the "
                      "password file that PassFile names (readable by its owner alone), and "
                      "remove it from the connection string.");
    where.on_server = true;
    where.conninfo = conninfo;
    const QString passfile = value("PassFile").value_or(QString()).trimmed();
    if (!passfile.isEmpty()) {
        // A relative PassFile is taken from the start folder, an absolute one stays as it is. A
        // file that does not exist passes the permission test and is still named in the connection
        // string.
        const QFileInfo info(QDir(start_folder).absoluteFilePath(passfile));
        // libpq passes over a password file that others may read; say so instead of a refused
        // login that does not tell why.
        if (info.exists() && (info.permissions() & (QFile::ReadGroup | QFile::WriteGroup |
                                                    QFile::ReadOther | QFile::WriteOther)))
            return refuse(QStringLiteral("the password file %1 that PassFile names may be read "
                                         "by other accounts; it must be readable by its owner "
                                         "alone (mode 0600).")
                              .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
        where.conninfo = with_passfile(conninfo, info.absoluteFilePath());
    }
    return where;
}
