// Test entry point: a QApplication on the offscreen platform, a per-user store in a temporary
// folder of this test process alone (ctest runs each case in its own process, so no two cases and
// no real user share a store), and VELMORA_BIN_DIR naming the folder
// of the program's executables.
#include <QApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    // The test programs are built beside the program's own executables.
    if (qEnvironmentVariableIsEmpty("VELMORA_BIN_DIR"))
        qputenv("VELMORA_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8());
    QCoreApplication::setOrganizationName("Velmora");
    QCoreApplication::setApplicationName("Velmora");
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
