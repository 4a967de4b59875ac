#pragma once
// A fresh run of the program for each test: shared state at its starting values, no form
// loaded, no data file open, the settings file removed, and ending the program throwing
// program::ProgramEnded instead of exiting.
#include "platform/program.h"
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The settings file's path and whether it exists.
    static QString settings_file();
};

} // namespace testsupport
