#pragma once
// The settings file in the layout of a Windows profile file ("[User Info]", "key=value"),
// with the behaviour of the Windows profile functions: sections and keys are matched without
// regard to case, a value reads as at most 254 characters, a missing key reads as the default,
// and writing a key keeps every other line of the file as it was.
// A file named without a folder lives in the user's configuration folder, notavo/ under
// QStandardPaths::ConfigLocation; names differing only in case ("notavo.INI") are one file.
#include <QString>
#include <optional>

namespace profile {

// Where a settings file named without a folder is kept.
QString settings_folder();
QString file_path(const QString& file_name);
// Creates a folder and its missing parents, readable by the user alone (mode 0700); true when
// it exists afterwards.
bool ensure_folder(const QString& folder);

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& default_value, const QString& file_name);
// A value as the file holds it, not cut at 254 characters (for settings that must be whole,
// like a connection string); none when the key is missing.
std::optional<QString> find_whole_value(const QString& section, const QString& key,
                                        const QString& file_name);
// The value read as a whole number: leading blanks skipped, then the digits (with an optional
// sign) that begin it; 0 when it does not begin with a number; the default when missing or
// empty. "-25" reads as -25; numbers beyond int's range read as its limit.
int GetPrivateProfileInt(const QString& section, const QString& key, int default_value,
                         const QString& file_name);
// Returns false when the file cannot be written, and for a section, key or value that would
// break the file's lines (a line break, a "]" in the section, a "=" in the key).
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file_name);

} // namespace profile
