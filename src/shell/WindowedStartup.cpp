#include "WindowedStartup.h"

#include "AdministratorPassword.h"
#include "ApplicationTitle.h"
#include "Database.h"
#include "DatabaseLocation.h"
#include "RememberedValues.h"
#include "UpgradeDatabase.h"
#include "UserPrompt.h"
#include "clsSettings.h"
#include "frmAdminPassword.h"
#include "frmSetComPorts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {

constexpr qint16 DsdPortKind = 0;
constexpr qint16 PagerPortKind = 1;

} // namespace

StartupEnvironment StartupEnvironment::ofThisMachine(std::function<bool()> acquireSingleInstance,
                                                     const QString& databasePath) {
    StartupEnvironment environment;
    environment.applicationFolder = QCoreApplication::applicationDirPath();
    environment.databasePath = databasePath;
    environment.programFolderWritable =
        DatabaseLocation::isWritableProgramFolder(environment.applicationFolder);
    environment.userDataFolder = DatabaseLocation::userDataFolder();
    environment.sqliteDriverAvailable = QSqlDatabase::isDriverAvailable("QSQLITE");
    // The file facility is what finds, creates and copies files in the program's folder.
    const QFileInfo folder(environment.applicationFolder);
    environment.fileFacilityAvailable = folder.isDir() && folder.isReadable();
    environment.acquireSingleInstance = std::move(acquireSingleInstance);
    return environment;
}

WindowedStartup::WindowedStartup(UserPrompt& prompt, ModalRunner runModal)
    : m_prompt(prompt), m_runModal(std::move(runModal)) {}

WindowedStartup::Outcome WindowedStartup::run(const StartupEnvironment& environment) {
    if (environment.acquireSingleInstance && !environment.acquireSingleInstance())
        return Outcome::AlreadyRunning;
    checkComponents(environment);

    const DatabaseLocation location(environment.databasePath, environment.applicationFolder,
                                    environment.programFolderWritable, environment.userDataFolder);
    // A path given on the command line is not offered for change.
    m_path =
        environment.databasePath.isEmpty() ? chooseDatabasePath(location.path()) : location.path();
    try {
        if (m_path == location.path())
            location.createIfMissing();
    } catch (const DatabaseError& e) {
        return unusable(e);
    }
    if (!QFileInfo::exists(m_path)) {
        m_prompt.message(ApplicationTitle,
                         "The Velmora Database cannot be found, the application is now exiting "
                         "gracefully.",
                         UserPrompt::Icon::Exclamation);
        return Outcome::DatabaseMissing;
    }
    try {
        m_db = Database::open(m_path, environment.connectionName);
        if (!ensureConfigured())
            return Outcome::ShowMainWindow;
    } catch (const DatabaseError& e) {
        return unusable(e);
    }
    try {
        UpgradeDatabase(m_db);
    } catch (const UpgradeError& e) {
        // The engine must not run on a schema it only half knows.
        m_prompt.message(ApplicationTitle,
                         QString("The Velmora Database could not be upgraded at step %1, the "
                                 "application is now exiting.\r\n\r\nDatabase error: %2")
                             .arg(e.step())
                             .arg(e.databaseError()),
                         UserPrompt::Icon::Critical);
        return Outcome::UpgradeFailed;
    }
    return Outcome::ShowMainWindow;
}

WindowedStartup::Outcome WindowedStartup::unusable(const DatabaseError& error) {
    m_prompt.message(ApplicationTitle,
                     "The Velmora Database could not be opened, the application is now "
                     "exiting.\r\n\r\n" +
                         error.message(),
                     UserPrompt::Icon::Critical);
    return Outcome::DatabaseUnusable;
}

void WindowedStartup::checkComponents(const StartupEnvironment& environment) {
    if (!environment.sqliteDriverAvailable)
        m_prompt.message("Incorrect Installation",
                         ApplicationTitle + " does not appear to be installed correctly. Please "
                                            "reinstall, or install MDAC 2.5",
                         UserPrompt::Icon::Critical);
    if (!environment.fileFacilityAvailable)
        m_prompt.message("Incorrect Installation",
                         ApplicationTitle + " does not appear to be installed correctly. Please "
                                            "rerun the Installation routine or install SCRRUN.DLL",
                         UserPrompt::Icon::Critical);
}

QString WindowedStartup::chooseDatabasePath(const QString& defaultPath) {
    if (!RememberedValues::IsDeveloperMode())
        return defaultPath;
    const QString remembered = RememberedValues::getValue("Remember", "DBPath", defaultPath);
    QString answer = m_prompt.input(ApplicationTitle, "Different DB path", remembered);
    if (answer.isEmpty())
        answer = defaultPath;
    RememberedValues::setValue("Remember", "DBPath", answer);
    return answer;
}

bool WindowedStartup::ensureConfigured() {
    clsSettings settings;
    settings.Init(m_db);
    settings.Load();
    if (settings.Count() > 0)
        return true;
    const auto answer = m_prompt.askYesNo(
        ApplicationTitle,
        "This application has not been configured for use. \r\nDuring the configuration process "
        "you will be asked to set the Administrator Password and the COM port setting. \r\nWould "
        "you like to configure these settings now?");
    if (answer != UserPrompt::Answer::Yes)
        return false;
    runFirstRunSetUp();
    return true;
}

void WindowedStartup::runFirstRunSetUp() {
    clsSettings settings;
    settings.Init(m_db);
    settings.Load();
    clsSettingsItem& row = settings.Items(settings.Add());
    row.setMessageWorkstation("Respond to %CN: %RF %RS");
    row.setMessagePager("Paging %PU: Go to %CN Patient %RF %RS");
    row.setMessagePagerCancelled("Cancelled: %CN");
    row.setWatchdogEnabled(true);
    row.setWatchdogMinuteValue(30);

    frmAdminPassword passwordWindow(m_prompt);
    m_runModal(passwordWindow);
    if (!passwordWindow.password().isEmpty()) {
        row.setAdministratorPassword(AdministratorPassword::hashed(passwordWindow.password()));
        settings.Save();
    }

    frmSetComPorts portWindow(m_prompt);
    m_runModal(portWindow);
    if (isPortNumber(portWindow.dsdPort()))
        RememberedValues::SaveRememberedPort(DsdPortKind, portWindow.dsdPort().trimmed());
    if (isPortNumber(portWindow.pagerPort()))
        RememberedValues::SaveRememberedPort(PagerPortKind, portWindow.pagerPort().trimmed());
}
