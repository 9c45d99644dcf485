#include "CentralSchema.h"
#include "CentralConnection.h"
#include "CentralFixture.h"
#include "DatabaseError.h"

#include <QSqlQuery>

namespace {

using CentralSchemaTest = CentralFixture;

TEST_F(CentralSchemaTest, IsCreatedOnceCheckedAndUpgradedInPlace) {
    EXPECT_EQ(CentralSchema::version(central()), CentralSchema::CurrentVersion);
    EXPECT_TRUE(CentralSchema::check(central()).isEmpty())
        << CentralSchema::check(central()).join('\n').toStdString();
    EXPECT_THROW(CentralSchema::init(central()), DatabaseError);
    EXPECT_EQ(CentralSchema::upgrade(central()), CentralSchema::CurrentVersion);

    QSqlQuery(central()).exec("ALTER TABLE pages DISABLE ROW LEVEL SECURITY");
    EXPECT_EQ(CentralSchema::check(central()),
              QStringList{"The table pages has no row-level security."});
}

TEST_F(CentralSchemaTest, AnEmptyDatabaseIsNotUpgradedAndAFailedStepLeavesNothing) {
    const QString empty = databaseName + "_empty";
    groupServer().createDatabase(empty);
    // Something already holds a name the first step needs: the step fails as a whole.
    groupServer().execute(empty, {"CREATE TABLE pages (x integer)"});
    const QSqlDatabase db = CentralConnection::open(groupServer().connInfo(empty), "empty");
    EXPECT_EQ(CentralSchema::version(db), 0);
    EXPECT_EQ(CentralSchema::check(db), QStringList{"The central database is not set up."});
    EXPECT_THROW(CentralSchema::upgrade(db), DatabaseError);
    EXPECT_THROW(CentralSchema::init(db), DatabaseError);
    EXPECT_EQ(CentralSchema::version(db), 0) << "nothing of the failed step is left";
    CentralConnection::close("empty");
}

TEST_F(CentralSchemaTest, RoleNamesThatAreNotPlainAreRefused) {
    EXPECT_THROW(CentralSchema::createLoginRole(central(), "x\"; DROP TABLE calls; --", "p"),
                 DatabaseError);
    EXPECT_NO_THROW(CentralSchema::createLoginRole(central(), databaseName + "_plain", "it's"));
}

} // namespace
