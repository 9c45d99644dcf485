#include "FuzzDatabase.h"

#include "Database.h"

#include <QCoreApplication>

QSqlDatabase fuzzDatabase() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // The SQL driver plugins are found through the application object.
    static QCoreApplication application(argc, argv);
    static const QSqlDatabase db = [] {
        QSqlDatabase opened = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        opened.setDatabaseName(QStringLiteral(":memory:"));
        opened.open();
        Database::createSchema(opened);
        Database::execute(opened, "INSERT INTO Settings (AdminPassword, MessagePager, "
                                  "MessagePagerCancelled, MessageWorkstation, SoundSettingNormal, "
                                  "IgnoreUnnamedCallPoints) VALUES ('', 'Go to %CN', "
                                  "'Cancelled: %CN', 'Respond to %CN', 2, 0)");
        return opened;
    }();
    return db;
}
