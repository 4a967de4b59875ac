#pragma once
// Settings of the installation (one value for every user of it), read from notavo-install.ini
// in the installation folder: with a data file the folder above the data file's folder, beside
// prompts; with the data on a database server the folder the program started in. Whoever
// installs the program writes it; the program never does.
#include <QString>

// The installation folder for the data now in use (empty before any is known).
QString installation_folder();

// The file's full path for the data now in use (empty before any is known).
QString install_settings_path();

// A setting's value; a missing file, section or key reads empty.
QString install_setting(const QString& section, const QString& key);

// Where the start folder's notavo-install.ini puts the installation's data. Its [Database]
// section, when it names the engine postgresql, gives a libpq connection string; without the
// section the data is the notavo.mdb file the start-up looks for.
struct DataLocation {
    bool on_server = false;
    QString conninfo; // with the password file of PassFile added, when one is named
    // Why the settings cannot be used (a password kept in the file, an unknown engine, ...),
    // to tell the user before the program ends; it never holds a setting's value.
    QString refusal;
};
DataLocation data_location(const QString& start_folder);
