/*
 * Resets the program's shared state around each test, and for user sessions adds an installation,
 * its open data file and the logged-in user.
 */
#include "support/session.h"
#include "app/forms_setup.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace testsupport {

void SessionTest::SetUp() {
    forms::unload_all();
    User::reset_all();
    appclock::set_now(std::nullopt);
    basCommon::app_db.reset();
    QDir(profile::settings_folder()).removeRecursively();
    program::set_end_hook([] {});
    register_forms();
}

void SessionTest::TearDown() {
    forms::unload_all();
    // Without this, objects given to deleteLater would outlive the database closed next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    basCommon::app_db.reset();
    User::reset_all();
}

void UserSessionTest::SetUp() {
    // Must come first: it clears the user and database set below.
    SessionTest::SetUp();
    install.emplace(100, users_);
    User::data_path = install->data_path();
    User::cur_user_id = id_;
    User::cur_user_name = name_;
    basCommon::app_db = Database::open(install->data_path());
}

void UserSessionTest::TearDown() {
    // Closes the database before the installation it belongs to goes away.
    SessionTest::TearDown();
    install.reset();
}

QString SessionTest::settings_file() {
    return profile::file_path("notavo.ini");
}

} // namespace testsupport
