// The velmora program: the paging engine without windows (--headless), the windowed program on a
// demo home with simulated units (--demo), or the windowed program.
#include "DemoProgram.h"
#include "HeadlessHost.h"
#include "ToolCommandLine.h"
#include "WindowedProgram.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>

namespace {

void declare(ToolCommandLine& commandLine) {
    commandLine.addUsage(QStringLiteral("[--db PATH]"));
    commandLine.addUsage(QStringLiteral("--headless [--db PATH]"));
    commandLine.addUsage(QStringLiteral("--demo"));
    commandLine.setDescription(QStringLiteral(
        "Without options, the windowed program: on its first start on a database without "
        "settings it asks for the administrator password and the two serial ports, then shows "
        "the main window with one tile per active call. Closing the window hides it in the "
        "system tray and the paging goes on; \"Exit Velmora\" in the tray icon's menu ends it. "
        "A second start while it runs ends at once."));
    commandLine.addOptions({
        {QStringLiteral("headless"),
         QStringLiteral("Runs the same paging engine without windows and prints its debug log on "
                        "standard output, until SIGINT or SIGTERM.")},
        {QStringLiteral("demo"),
         QStringLiteral("Runs the windowed program on a demo home of its own, with a simulated "
                        "nurse-call unit and pager unit; the home's database, per-user store and "
                        "serial ports are never touched.")},
        {QStringLiteral("db"),
         QStringLiteral("The database file, instead of the one described under Files."),
         QStringLiteral("PATH")},
    });
    commandLine.addExitStatus(0, QStringLiteral("Ended by the exit command or a termination "
                                                "signal, or at once because it already runs."));
    commandLine.addExitStatus(1, QStringLiteral("The database could not be found, created, "
                                                "opened or upgraded; the reason is shown in a "
                                                "message box, or on standard error without "
                                                "windows."));
    commandLine.addSection(
        QStringLiteral("Files"),
        QStringLiteral(
            "The database is the SQLite file Devadod.mdb. A program run from a folder it may "
            "write (the build's bin folder, a portable copy) keeps it beside itself, and it "
            "ends with a message when the file is missing there. An installed program keeps it "
            "in $XDG_DATA_HOME/Velmora/Devadod.mdb (~/.local/share/Velmora) and creates it there "
            "with the current schema on its first start. Backups go into the Backup folder "
            "beside the database.\n\nThe per-user store (serial ports, window placement) is "
            "$XDG_CONFIG_HOME/Velmora/Velmora.conf (~/.config/Velmora/Velmora.conf)."));
    commandLine.addSection(
        QStringLiteral("Environment"),
        QStringLiteral("VELMORA_COM_DIR: a port number n opens $VELMORA_COM_DIR/COM<n> instead "
                       "of /dev/ttyS<n-1>, as velmora-sim links them."));
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Parsed before any application object exists, so that --help needs no display.
    ToolCommandLine commandLine(QStringLiteral("velmora"),
                                QStringLiteral("Paging manager for residential care homes."));
    declare(commandLine);
    if (const auto status = commandLine.parse(arguments))
        return *status;
    const bool headless = commandLine.isSet(QStringLiteral("headless"));
    const bool demo = commandLine.isSet(QStringLiteral("demo"));
    if (headless && demo)
        return commandLine.usageError(QStringLiteral("--headless and --demo exclude each other."));
    if (demo && commandLine.isSet(QStringLiteral("db")))
        return commandLine.usageError(QStringLiteral("The demo keeps a database of its own."));
    const QString databasePath = commandLine.value(QStringLiteral("db"));
    if (commandLine.isSet(QStringLiteral("db")) && databasePath.isEmpty())
        return commandLine.usageError(QStringLiteral("--db needs a file name."));

    if (headless) {
        // The browser view draws its reports; no display is needed for that.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        return HeadlessHost().run(databasePath);
    }
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    if (demo)
        return DemoProgram().run();
    return WindowedProgram().run(databasePath);
}
