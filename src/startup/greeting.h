#pragma once
// Users' greeting files: wave files in the prompts folder of the program folder (the folder
// above the one that holds the data file), named by the first three characters of the id.
#include "store/database.h"
#include <QString>

namespace greeting {

// The installation folder's prompts folder (see installation_folder()).
QString prompts_folder();
// The greeting template delivered with the installation.
QString template_path();
// "10000000.wav" for the id "100" and "1005", "4200000.wav" for "42"; empty for an id that is
// not all digits 0-9, which names no file.
QString file_name(const QString& id);

// The full path of the greeting file the id names (empty for an id that names none).
QString path_of(const QString& id);
// True exactly when the file exists and holds at least one byte; never fails.
bool FileExists(const QString& sfilename);
// Copies the template to `target` beside it first and renames it over the old file, so a
// failed copy keeps the old one. Throws AppError when the template is missing or the copy fails.
void copy_template_to(const QString& target);

// Another user already owns the greeting file the id names: an id with the same first three
// characters, or a recorded greeting of that name.
bool owned_by_others(Database& db, const QString& id);

enum class NewGreeting {
    Copied, // the template is the user's greeting now
    Shared, // the file belongs to another user as well and was left as it is
};
// The creators' copy of the template to a new user's greeting file (on basCommon::app_db).
// Throws AppError when the id names no file, the template is missing or the copy fails.
NewGreeting give_new_user_greeting(const QString& id);

// After a user was deleted: removes the greeting file unless another user owns it.
// Returns false when a file nobody owns could not be removed.
bool remove_user_greeting(Database& db, const QString& id);

} // namespace greeting
