#include "WindowedProgram.h"

#include "CanberraAlertSound.h"
#include "DebugLog.h"
#include "DialogUserPrompt.h"
#include "EventLoopPause.h"
#include "GroupCopyService.h"
#include "MDIMain.h"
#include "MessageBoxReporter.h"
#include "PagingEngine.h"
#include "QtSerialLine.h"
#include "SingleInstance.h"
#include "SystemClock.h"
#include "TerminationSignals.h"
#include "WebHost.h"
#include "WindowedStartup.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSystemTrayIcon>

int WindowedProgram::run(const QString& databasePath) {
    DialogUserPrompt prompt;
    SingleInstance instance;
    WindowedStartup startup(prompt, [](QDialog& dialog) { return dialog.exec(); });
    const auto outcome = startup.run(StartupEnvironment::ofThisMachine(
        [&instance] { return instance.acquire(); }, databasePath));
    if (outcome == WindowedStartup::Outcome::AlreadyRunning)
        return 0;
    if (outcome != WindowedStartup::Outcome::ShowMainWindow)
        return 1;
    // The Backup folder and the logo belong beside the database, wherever it is kept.
    return runMainWindow(startup.database(),
                         QFileInfo(startup.database().databaseName()).absolutePath(), prompt);
}

int WindowedProgram::runMainWindow(const QSqlDatabase& db, const QString& folder,
                                   DialogUserPrompt& prompt,
                                   const std::function<void(MDIMain&)>& loaded) {
    SystemClock clock;
    QtSerialLine dsdLine(QtSerialLine::dsdLine());
    QtSerialLine pagerLine(QtSerialLine::pagerUnitLine());
    CanberraAlertSound sound([] { QApplication::beep(); });
    EventLoopPause pause;
    MessageBoxReporter reporter(prompt);
    PagingEngine engine(db, {clock, dsdLine, pagerLine, sound, pause, reporter, WriteDebugLine});
    auto saveDialog = [](const QString& folder, const QString& proposedName) {
        // The overwrite rule is the backup's own, so the dialog does not ask about it.
        return QFileDialog::getSaveFileName(nullptr, "Backup", QDir(folder).filePath(proposedName),
                                            QString(), nullptr, QFileDialog::DontConfirmOverwrite);
    };
    MDIMain window(
        {engine, db, clock, prompt, saveDialog, folder, QSystemTrayIcon::isSystemTrayAvailable()});
    prompt.setParent(&window);
    // Hidden in the tray the window is not the last one: only the exit command ends the run.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &MDIMain::programEnded, qApp, &QCoreApplication::quit);
    // A log-off or a kill from outside ends the run as the tray's exit command would.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, &MDIMain::exitProgram);
    window.load();
    WebHost web(engine, db, WriteDebugLine);
    web.start();
    GroupCopyService group(db, WriteDebugLine);
    const auto showGroup = [&window](const GroupCopyStatus& status) {
        window.showGroupState(status.text(), status.configured, status.cause.isEmpty());
    };
    QObject::connect(&group, &GroupCopyService::statusChanged, &window, showGroup);
    QObject::connect(&window, &MDIMain::settingsApplied, &group, &GroupCopyService::reload);
    group.reload();
    showGroup(group.status());
    if (loaded)
        loaded(window);
    window.showAsPlaced();
    return QApplication::exec();
}
