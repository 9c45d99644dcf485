#include "PostgresServer.h"

#include "CentralConnection.h"
#include "DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The newest server of Debian's postgresql packages.
QString serverBinaries() {
    const QString overridden = qEnvironmentVariable("VELMORA_PG_BIN");
    if (!overridden.isEmpty())
        return overridden;
    QDir root("/usr/lib/postgresql");
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : versions) {
        const QString bin = root.filePath(version + "/bin");
        if (QFile::exists(bin + "/initdb") && QFile::exists(bin + "/pg_ctl"))
            return bin;
    }
    return {};
}

// A port nothing listens on now: the system's choice for a socket bound to port 0.
int freeLoopbackPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

} // namespace

PostgresServer::PostgresServer() : m_bin(serverBinaries()) {
    if (m_bin.isEmpty()) {
        m_error = "no PostgreSQL server binaries under /usr/lib/postgresql (Debian's postgresql)";
        return;
    }
    m_data = m_dir.filePath("data");
    m_port = freeLoopbackPort();
    m_asNobody = geteuid() == 0;
    const QString passwordFile = m_dir.filePath("superuser-password");
    {
        QFile file(passwordFile);
        file.open(QIODevice::WriteOnly);
        file.write(SuperuserPassword);
    }
    if (m_asNobody) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(qPrintable(m_dir.path()), nobody->pw_uid, nobody->pw_gid) != 0 ||
            chown(qPrintable(passwordFile), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_error = "the test folder could not be given to the user nobody";
            return;
        }
    }
    if (!run(m_bin + "/initdb",
             {"-D", m_data, "-U", "postgres", "-A", "scram-sha-256", "--pwfile=" + passwordFile,
              "--no-sync", "-E", "UTF8", "--locale=C.UTF-8"}))
        return;
    start();
}

PostgresServer::~PostgresServer() {
    if (m_running)
        stop();
}

bool PostgresServer::start() {
    // Durability is not what the tests measure: no fsync keeps them quick.
    const QString options = QString("-k %1 -p %2 -h 127.0.0.1 -F -c full_page_writes=off")
                                .arg(m_dir.path())
                                .arg(m_port);
    m_running = run(m_bin + "/pg_ctl", {"-D", m_data, "-l", m_dir.filePath("server.log"), "-w",
                                        "-t", "60", "-o", options, "start"});
    return m_running;
}

bool PostgresServer::stop() {
    const bool stopped = run(m_bin + "/pg_ctl", {"-D", m_data, "-m", "fast", "-w", "stop"});
    m_running = m_running && !stopped;
    return stopped;
}

bool PostgresServer::run(const QString& program, const QStringList& args, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asNobody)
        process.start("runuser", QStringList{"-u", "nobody", "--", program} + args);
    else
        process.start(program, args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error = program + " failed: " + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    m_error.clear();
    return true;
}

QString PostgresServer::connInfo(const QString& database, const QString& user,
                                 const QString& password) const {
    return QString("host=%1 port=%2 dbname=%3 user=%4 password='%5'")
        .arg(m_dir.path())
        .arg(m_port)
        .arg(database, user, password);
}

void PostgresServer::execute(const QString& database, const QStringList& statements) const {
    const QString name = "postgres-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        const QSqlDatabase db = CentralConnection::open(connInfo(database), name);
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement))
                throw DatabaseError(CentralConnection::message(query.lastError()) + " (" +
                                    statement + ")");
        }
    }
    CentralConnection::close(name);
}

void PostgresServer::createDatabase(const QString& name) const {
    execute("postgres", {"CREATE DATABASE " + name});
}

QString PostgresServer::passwordFile(const QString& name, const QString& password) const {
    const QString path = m_dir.filePath(name + ".password");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(password.toUtf8() + "\n");
    return path;
}
