/*
 * Checks that installation settings come from an ini file in the program folder and read as empty
 * text, not as an error, when the section, key, file or data path is missing.
 */
#include "startup/User.h"
#include "startup/installsettings.h"
#include "support/fixture.h"
#include <QFile>
#include <gtest/gtest.h>

TEST(InstallSettings, ReadFromTheProgramFolderAboveTheDataFolder) {
    testsupport::TempInstall install;
    User::data_path = install.data_path();
    EXPECT_EQ(install_settings_path(), install.folder() + "/notavo-install.ini");
    EXPECT_EQ(install_setting("Support", "FaxNumber"), "555-555-0142");
    EXPECT_EQ(install_setting("support", "mailbox"), "support@example.org"); // case ignored
    EXPECT_EQ(install_setting("Support", "NoSuchKey"), "");
    EXPECT_EQ(install_setting("Nowhere", "FaxNumber"), "");

    // Without the file every setting reads empty: nothing is built in.
    QFile::remove(install_settings_path());
    EXPECT_EQ(install_setting("Support", "FaxNumber"), "");
    // Without a data path there is no folder to derive the file's place from.
    User::data_path.clear();
    EXPECT_EQ(install_setting("Support", "FaxNumber"), "");
}
