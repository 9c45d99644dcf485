#pragma once

#include "GroupSettings.h"
#include "PostgresServer.h"
#include "TestDatabase.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QVariant>
#include <gtest/gtest.h>

// The test program's one server: started before the first case, stopped after the last.
PostgresServer& groupServer();

// A case with a central database of its own (schema created) on the program's server and a
// home database to copy from.
class CentralFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The central database as its owner (the superuser) sees it.
    QSqlDatabase central() const;
    // After a restart of the server: the owner's connection went with it.
    void reconnectCentral();
    QVariant centralScalar(const QString& sql, const QVariantList& params = {}) const;

    // A new login role for one home, and the settings of a home that logs in with it.
    QString createHomeRole();
    GroupSettings homeSettings(const QString& role, const QString& homeName) const;

    // The home's log, written as the engine writes it.
    qint64 logCall(const QDateTime& start, const QDateTime& end = {},
                   const QVariant& durationSeconds = {}, const QString& code = "0130",
                   const QString& name = "Room 12");
    qint64 logPage(qint64 transId, const QDateTime& sent, const QVariant& state = 1,
                   bool escalation = false);

    TestDatabase home;
    QString databaseName;

private:
    QString m_connection;
};
