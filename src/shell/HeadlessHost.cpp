#include "HeadlessHost.h"

#include "CanberraAlertSound.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DatabaseLocation.h"
#include "DebugLog.h"
#include "EngineReporter.h"
#include "EventLoopPause.h"
#include "GroupCopyService.h"
#include "PagingEngine.h"
#include "QtSerialLine.h"
#include "SingleInstance.h"
#include "SystemClock.h"
#include "TerminationSignals.h"
#include "UpgradeDatabase.h"
#include "WebHost.h"
#include "clsSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

void printError(const QString& text) {
    std::fputs(qPrintable(text + '\n'), stderr);
    std::fflush(stderr);
}

// The failures the windowed program shows in message boxes, on standard error.
class StandardErrorReporter : public EngineReporter {
public:
    void reportError(const QString& title, const QString& text) override {
        printError(title + ": " + QString(text).replace("\r\n", "\n"));
    }
};

} // namespace

int HeadlessHost::run(const QString& databasePath) {
    SingleInstance instance;
    if (!instance.acquire())
        return 0;

    DebugLog::setDebugMode(true);
    DebugLog::addSink([](const QString& line) {
        std::fputs(qPrintable(line + '\n'), stdout);
        std::fflush(stdout);
    });

    const QString programFolder = QCoreApplication::applicationDirPath();
    const DatabaseLocation location(databasePath, programFolder,
                                    DatabaseLocation::isWritableProgramFolder(programFolder),
                                    DatabaseLocation::userDataFolder());
    const QString path = location.path();
    try {
        location.createIfMissing();
    } catch (const DatabaseError& e) {
        printError("The database could not be created: " + e.message());
        return 1;
    }
    if (!QFileInfo::exists(path)) {
        printError("The Velmora Database cannot be found, the application is now exiting "
                   "gracefully.");
        return 1;
    }
    QSqlDatabase db;
    try {
        db = Database::open(path);
        clsSettings settings;
        settings.Init(db);
        settings.Load();
        if (settings.Count() == 0)
            printError("Warning: the database " + path +
                       " has no settings row: Velmora has not been configured. It runs on the "
                       "default settings; configure it in the windowed program.");
        else
            UpgradeDatabase(db);
    } catch (const UpgradeError& e) {
        printError(QStringLiteral("The database could not be upgraded at step %1: %2")
                       .arg(e.step())
                       .arg(e.databaseError()));
        return 1;
    } catch (const DatabaseError& e) {
        printError("The database could not be opened: " + e.message());
        return 1;
    }

    SystemClock clock;
    QtSerialLine dsdLine(QtSerialLine::dsdLine());
    QtSerialLine pagerLine(QtSerialLine::pagerUnitLine());
    CanberraAlertSound sound;
    EventLoopPause pause;
    StandardErrorReporter reporter;
    PagingEngine engine(db, {clock, dsdLine, pagerLine, sound, pause, reporter, WriteDebugLine});
    // Nobody may be watching a screen here: the alarm goes where a service's warnings go.
    QObject::connect(&engine, &PagingEngine::alarmBannerChanged, [](const AlarmBanner& banner) {
        if (!banner.raised)
            printError(QStringLiteral("Alarm ended: every call reaches a pager again"));
        else if (!banner.acknowledged)
            printError(QStringLiteral("ALARM: ") + banner.text);
    });
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, QCoreApplication::instance(),
                     &QCoreApplication::quit);
    engine.start();
    WebHost web(engine, db, WriteDebugLine);
    web.start();
    WriteDebugLine("Velmora runs without windows on " + path);
    // The copy to the care group's central database, when one is configured; its state is a
    // debug line at every change.
    GroupCopyService group(db, WriteDebugLine);
    group.reload();
    const int status = QCoreApplication::exec();
    engine.stop();
    WriteDebugLine(QStringLiteral("Velmora stopped"));
    return status;
}
