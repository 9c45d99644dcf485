#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of Debian's `postgresql` package for one test program: a new cluster in a
// temporary folder, listening on a Unix socket in that folder and on a free loopback port, with
// password logins. Started by the constructor, stopped and removed with the object. As root it
// runs as the unprivileged user nobody, since the server refuses to run as root.
class PostgresServer {
public:
    static constexpr const char* SuperuserPassword = "postgres-test";

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Empty when the server runs; otherwise why it could not be started.
    QString error() const { return m_error; }
    int port() const { return m_port; }
    QString socketFolder() const { return m_dir.path(); }
    QString folder() const { return m_dir.path(); }

    // Stops and starts the same cluster, as a server restart or an outage does.
    bool stop();
    bool start();

    // A libpq connection text for this server.
    QString connInfo(const QString& database, const QString& user = "postgres",
                     const QString& password = SuperuserPassword) const;
    // Runs statements as the superuser on a database ("postgres" for the cluster's own).
    void execute(const QString& database, const QStringList& statements) const;
    // A new, empty database.
    void createDatabase(const QString& name) const;
    // A file holding a password, readable by the program as the settings' password file.
    QString passwordFile(const QString& name, const QString& password) const;

private:
    bool run(const QString& program, const QStringList& args, int timeoutMs = 60000);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_data;
    int m_port = 0;
    bool m_asNobody = false;
    bool m_running = false;
    QString m_error;
};
