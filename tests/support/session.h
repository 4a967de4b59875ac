#pragma once
// A fresh run of the program for each test: shared state at its starting values, no form
// loaded, no data file open, the settings file removed, and ending the program recorded
// (program::ending()) instead of exiting.
#include "platform/program.h"
#include "support/fixture.h"
#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The settings file's path and whether it exists.
    static QString settings_file();
};

// A session with an installation whose data file is open and a user logged in, as the login
// leaves it (the windows under test are then opened directly).
class UserSessionTest : public SessionTest {
  protected:
    UserSessionTest(std::vector<store::NewUser> users, QString id, QString name)
        : users_(std::move(users)), id_(std::move(id)), name_(std::move(name)) {}
    void SetUp() override;
    void TearDown() override;
    std::optional<TempInstall> install;

  private:
    std::vector<store::NewUser> users_;
    QString id_, name_;
};

} // namespace testsupport
