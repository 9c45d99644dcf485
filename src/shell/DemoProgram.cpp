#include "DemoProgram.h"

#include "ApplicationTitle.h"
#include "Database.h"
#include "DemoHome.h"
#include "DialogUserPrompt.h"
#include "MDIMain.h"
#include "PagerProtocolChoice.h"
#include "RememberedValues.h"
#include "SimulatedUnits.h"
#include "UpgradeDatabase.h"
#include "WindowedProgram.h"
#include "clsSettings.h"
#include "frmSimulator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr qint16 DsdPortKind = 0;
constexpr qint16 PagerPortKind = 1;
const QString ConnectionName = QStringLiteral("demo");

// The simulated pager unit speaks the protocol the demo's settings chose, so a protocol picked
// in the settings window is heard at the demo's next start.
TransmitterSimulatorFactory::Options transmitterOfTheSettings(const QSqlDatabase& db) {
    clsSettings settings;
    try {
        settings.Init(db);
        settings.Load();
    } catch (const DatabaseError&) {
        // The engine reports an unreadable settings row; the demo's pager unit stays "CA".
        return {};
    }
    if (settings.Count() == 0)
        return {};
    return TransmitterSimulatorFactory::forChoice(PagerProtocolChoice(
        settings.SelectedItem().PagerProtocol(), settings.SelectedItem().PagerProtocolOptions()));
}

} // namespace

QString DemoProgram::folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Demo"));
}

bool DemoProgram::openDatabase(const QString& path) {
    const bool fresh = !QFileInfo::exists(path);
    try {
        if (fresh)
            Database::createFile(path);
        const QSqlDatabase db = Database::open(path, ConnectionName);
        if (fresh)
            DemoHome::fill(db, QDateTime::currentDateTime());
        UpgradeDatabase(db);
        return true;
    } catch (const DatabaseError& e) {
        m_error = "The demo database " + path + " could not be made ready: " + e.message();
        if (fresh) {
            QSqlDatabase::removeDatabase(ConnectionName);
            for (const QString& file : {path, path + "-wal", path + "-shm"})
                QFile::remove(file);
        }
        return false;
    }
}

int DemoProgram::run() {
    DialogUserPrompt prompt;
    const QString demoFolder = folder();
    if (!QDir().mkpath(demoFolder)) {
        prompt.message(ApplicationTitle, "The demo folder " + demoFolder + " cannot be created.",
                       UserPrompt::Icon::Critical);
        return 1;
    }
    // The demo's own per-user store: its ports and window placements never reach the real one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QDir(demoFolder).filePath(QStringLiteral("config")));
    // One demo at a time; a second start ends silently, as the program does.
    QLockFile lock(QDir(demoFolder).filePath(QStringLiteral("demo.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return 0;

    if (!openDatabase(QDir(demoFolder).filePath(QStringLiteral("Devadod.mdb")))) {
        prompt.message(ApplicationTitle, m_error, UserPrompt::Icon::Critical);
        return 1;
    }
    SimulatedUnits units(transmitterOfTheSettings(QSqlDatabase::database(ConnectionName)));
    if (!units.isValid()) {
        prompt.message(ApplicationTitle,
                       "The simulated call unit and pager unit cannot start: " +
                           units.errorString(),
                       UserPrompt::Icon::Critical);
        return 1;
    }
    RememberedValues::SaveRememberedPort(DsdPortKind, units.dsdDevice());
    RememberedValues::SaveRememberedPort(PagerPortKind, units.pagerUnitDevice());
    // What the pager unit receives is also printed, as velmora-sim prints it.
    QObject::connect(&units, &SimulatedUnits::pagerUnitReceived, [](const QString& line) {
        std::fputs(qPrintable(line + '\n'), stdout);
        std::fflush(stdout);
    });

    const QSqlDatabase db = QSqlDatabase::database(ConnectionName);
    frmSimulator simulator(db, units);
    return WindowedProgram().runMainWindow(db, demoFolder, prompt, [&simulator](MDIMain& window) {
        window.markAsDemo();
        simulator.move(window.geometry().right() + 20, window.geometry().top());
        simulator.show();
    });
}
