#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

class DatabaseError;
class QDialog;
class UserPrompt;

// What start-up needs to know of the machine it runs on; the program asks the real machine,
// tests describe one.
struct StartupEnvironment {
    QString applicationFolder;
    bool sqliteDriverAvailable = true;
    bool fileFacilityAvailable = true;
    // False when another instance of this user already runs.
    std::function<bool()> acquireSingleInstance;
    // The name the shared connection is opened under.
    QString connectionName;
    // The value of --db, empty without it.
    QString databasePath = {};
    // False for an installed program, which keeps its database in the user's data folder.
    bool programFolderWritable = true;
    QString userDataFolder = {};

    static StartupEnvironment ofThisMachine(std::function<bool()> acquireSingleInstance,
                                            const QString& databasePath);
};

// The program's entry before the main window: one instance, the component checks, the database
// path (see DatabaseLocation), the first-run set-up and the schema upgrade.
class WindowedStartup {
public:
    enum class Outcome {
        AlreadyRunning,
        DatabaseMissing,
        DatabaseUnusable,
        UpgradeFailed,
        ShowMainWindow
    };
    // Shows a dialog modally and returns its result; tests answer the dialog instead.
    using ModalRunner = std::function<int(QDialog&)>;

    WindowedStartup(UserPrompt& prompt, ModalRunner runModal);

    Outcome run(const StartupEnvironment& environment);

    // The open shared connection once the outcome is ShowMainWindow.
    QSqlDatabase database() const { return m_db; }

private:
    void checkComponents(const StartupEnvironment& environment);
    Outcome unusable(const DatabaseError& error);
    QString chooseDatabasePath(const QString& defaultPath);
    // False when the user declined the set-up.
    bool ensureConfigured();
    void runFirstRunSetUp();

    UserPrompt& m_prompt;
    ModalRunner m_runModal;
    QSqlDatabase m_db;
    QString m_path;
};
