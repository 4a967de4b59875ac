#include "support/session.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "startup/User.h"
#include "startup/basCommon.h"
#include "startup/forms_setup.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace testsupport {

void SessionTest::SetUp() {
    forms::unload_all();
    User::reset_all();
    basCommon::app_db.reset();
    QDir(profile::settings_folder()).removeRecursively();
    program::set_end_hook([] { throw program::ProgramEnded(); });
    register_forms();
}

void SessionTest::TearDown() {
    forms::unload_all();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    basCommon::app_db.reset();
    User::reset_all();
}

QString SessionTest::settings_file() { return profile::file_path("notavo.ini"); }

} // namespace testsupport
