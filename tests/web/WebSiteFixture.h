#pragma once

#include "HttpServer.h"
#include "ReportDownload.h"
#include "TestDatabase.h"
#include "WebClient.h"
#include "WebSite.h"
#include "WebToday.h"

#include <gtest/gtest.h>

// The browser view's site on a server of its own, on a snapshot, a password and a database the
// test sets, measured on an elapsed time and a wall clock the test moves.
class WebSiteFixture : public ::testing::Test {
protected:
    WebSiteFixture();

    // Listens on a free port of the address.
    void listen(const QHostAddress& address = QHostAddress::LocalHost);
    quint16 port() const { return server.serverPort(); }

    // A stored hash of the password that costs one round, so a test checks it at once.
    static QString cheapHash(const QString& password);
    // The session cookie's "name=value" of a successful login.
    QByteArray logIn(const QByteArray& password);

    qint64 elapsedMs = 0;
    QDateTime now{QDate(2026, 12, 9), QTime(15, 30)};
    QString storedPassword;
    WebSnapshot current;
    TestDatabase database;
    ReportDownload reports{database.path()};
    WebToday today{database.path(), [this] { return now; }, [this] { return elapsedMs; }};
    WebSite site;
    HttpServer server{site};
};
