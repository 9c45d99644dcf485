#include "ProgramFolder.h"

#include "Database.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QUuid>

ProgramFolder::ProgramFolder() {
    QDir(m_dir.path()).mkpath("config/Velmora");
    QDir(m_dir.path()).mkpath("com");
    QDir(m_dir.path()).mkpath("run");
    QFile::setPermissions(filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile store(filePath("config/Velmora/Velmora.conf"));
    store.open(QIODevice::WriteOnly);
    store.write("[Settings]\nDSDCommPort=5\nPagerCommPort=6\n");
}

void ProgramFolder::createDatabase(const QString& path, int pageInterval, int maximumRepages,
                                   bool withBob) {
    Database::createFile(path);
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = Database::open(path, name);
        const auto run = [&db](const QString& sql, const QVariantList& values = {}) {
            Database::execute(db, sql, values);
        };
        run("INSERT INTO Settings (AdminPassword, MessagePager, MessagePagerCancelled, "
            "MessageWorkstation, WatchdogEnabled, WatchdogMinuteValue, SoundSettingNormal, "
            "DefaultWaitSecondsBetweenPages, PageUsesHandshake) VALUES ('', "
            "'Paging %PU: Go to %CN Patient %RF %RS', 'Cancelled: %CN', "
            "'Respond to %CN: %RF %RS', 0, 30, 0, 0, 0)");
        run("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES ('Mary', 'Smith', 0)");
        run("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
            "CurrentResident) VALUES ('0130', 'Room 12', 0, 1)");
        run("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
            "IsScheduled) VALUES ('Night staff', ?, ?, 1, 0)",
            {pageInterval, maximumRepages});
        run("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) VALUES "
            "(7, 'Anna', '1001', 1, 1)");
        if (withBob)
            run("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) VALUES "
                "(8, 'Bob', '1002', 1, 1)");
        run("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (1, 1)");
    }
    QSqlDatabase::removeDatabase(name);
}

void ProgramFolder::addBeds(const QString& path, int count) {
    const QString name = QUuid::createUuid().toString();
    {
        const QSqlDatabase db = Database::open(path, name);
        for (int bed = 1; bed <= count; ++bed) {
            Database::execute(db,
                              "INSERT INTO CallPoints (Value, DisplayValue, "
                              "IsPersonalisedCallpoint, CurrentResident) VALUES (?, ?, 0, 0)",
                              {QString::asprintf("%04d", 200 + bed), QString("Bed %1").arg(bed)});
            Database::execute(db, "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                                  "VALUES (last_insert_rowid(), 1)");
        }
    }
    QSqlDatabase::removeDatabase(name);
}

QProcessEnvironment ProgramFolder::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", filePath("config"));
    env.insert("XDG_RUNTIME_DIR", filePath("run"));
    env.insert("VELMORA_COM_DIR", comFolder());
    return env;
}
