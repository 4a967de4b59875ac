/*
 * Maps a user's id to a greeting file name and creates or removes that file. Ids with the same
 * first three digits share one file, so creation (when app_db is set) and removal ask
 * owned_by_others first and leave a shared file as it is.
 */
#include "startup/greeting.h"
#include "platform/error.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/installsettings.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace greeting {

QString prompts_folder() {
    return QDir(installation_folder()).filePath(QStringLiteral("prompts"));
}

QString template_path() {
    return QDir(prompts_folder()).filePath(QStringLiteral("greeting.wav"));
}

QString file_name(const QString& id) {
    if (id.isEmpty()) return {};
    // Only ASCII digits pass, so the name can carry no separator or dot that would lead out of the
    // prompts folder.
    for (QChar c : id)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return id.left(3) + QStringLiteral("00000.wav");
}

QString path_of(const QString& id) {
    const QString name = file_name(id);
    return name.isEmpty() ? QString() : QDir(prompts_folder()).filePath(name);
}

bool FileExists(const QString& sfilename) {
    const QFileInfo info(sfilename);
    return info.isFile() && info.size() > 0;
}

void copy_template_to(const QString& target) {
    QFile source(template_path());
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("File not found: ") + template_path());
    const QByteArray bytes = source.readAll();
    // Nothing replaces the target before commit(); leaving by the throw discards the temporary
    // file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw AppError(err::General, QStringLiteral("The greeting template could not be copied."));
}

bool owned_by_others(Database& db, const QString& id) {
    const QString name = file_name(id);
    if (name.isEmpty()) return false;
    // For "1005" another user's "1007" matches through "100". For "42" the id "421" does not
    // match: its file is 42100000.wav, not 4200000.wav.
    return db.scalar(QStringLiteral("SELECT count(*) FROM people WHERE id <> ? AND "
                                    "(substr(id, 1, 3) = ? OR leavemsg = ?)"),
                     {id, id.left(3), name})
               .toInt() > 0;
}

NewGreeting give_new_user_greeting(const QString& id) {
    const QString name = file_name(id);
    if (name.isEmpty())
        throw AppError(err::InvalidPath, QStringLiteral("The ID names no greeting file."));
    // Asked before the template is looked for, so a shared file gives Shared even when the
    // template is missing.
    if (basCommon::app_db && owned_by_others(*basCommon::app_db, id)) return NewGreeting::Shared;
    const QString source = template_path();
    if (!QFileInfo::exists(source))
        throw AppError(err::FileNotFound, QStringLiteral("File not found: ") + source);
    const QString target = QDir(prompts_folder()).filePath(name);
    // A leftover file nobody owns is replaced, as the template copy always did.
    copy_template_to(target);
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return NewGreeting::Copied;
}

bool remove_user_greeting(Database& db, const QString& id) {
    const QString name = file_name(id);
    // An id that names no file, a shared file and a file already gone count as success; false is
    // left for a failed remove.
    if (name.isEmpty() || owned_by_others(db, id)) return true;
    const QString path = QDir(prompts_folder()).filePath(name);
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace greeting
