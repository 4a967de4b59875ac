// Every test binary runs with a QApplication on the offscreen platform, a settings folder of
// its own, and the message-box and modal hooks failing on anything a test did not expect.
#include "support/hooks.h"
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    testsupport::install_strict_hooks();
    return RUN_ALL_TESTS();
}
