// Test entry point: a QApplication on the offscreen platform, and a per-user store in a
// temporary folder so that no test touches a real user's settings.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Velmora");
    QCoreApplication::setApplicationName("Velmora");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
