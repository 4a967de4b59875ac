#pragma once
// Settings of the installation (one value for every user of it), read from notavo-install.ini
// in the program folder: the folder above the data file's folder, beside prompts. Whoever
// installs the program writes it; the program never does.
#include <QString>

// The file's full path for the data file now in use (empty before one is known).
QString install_settings_path();

// A setting's value; a missing file, section or key reads empty.
QString install_setting(const QString& section, const QString& key);
