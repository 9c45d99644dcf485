// The velmora program: the paging engine without windows (--headless), the windowed program on a
// demo home with simulated units (--demo), or the windowed program.
#include "DemoProgram.h"
#include "HeadlessHost.h"
#include "WindowedProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("--headless"))) {
        // The browser view draws its reports; no display is needed for that.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        return HeadlessHost().run(arguments);
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    if (arguments.contains(QStringLiteral("--demo")))
        return DemoProgram().run();
    return WindowedProgram().run();
}
