// Every test binary runs with the program's application object on the offscreen platform, a
// settings folder of its own, and the message-box and modal hooks failing on anything a test did
// not expect.
#include "app/application.h"
#include "support/hooks.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    // The program's own application object, so that its failure guard is the one tested.
    NotavoApplication app(argc, argv);
    testsupport::install_strict_hooks();
    return RUN_ALL_TESTS();
}
