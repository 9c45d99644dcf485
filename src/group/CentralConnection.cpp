#include "CentralConnection.h"

#include "DatabaseError.h"
#include "GroupSettings.h"

#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QStringList>

namespace CentralConnection {

namespace {

// libpq's key=value list: values may be single-quoted, with \' and \\ inside.
QMap<QString, QString> parseConnInfo(const QString& text) {
    QMap<QString, QString> values;
    qsizetype i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() && text[i].isSpace())
            ++i;
    };
    while (true) {
        skipSpace();
        if (i >= text.size())
            break;
        const qsizetype equals = text.indexOf('=', i);
        if (equals < 0)
            throw DatabaseError("The connection text has \"" + text.mid(i) +
                                "\" where a key=value was expected.");
        const QString key = text.mid(i, equals - i).trimmed();
        i = equals + 1;
        skipSpace();
        QString value;
        if (i < text.size() && text[i] == '\'') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == '\'') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed)
                throw DatabaseError("The connection text has an unclosed quote.");
        } else {
            while (i < text.size() && !text[i].isSpace())
                value += text[i++];
        }
        values.insert(key, value);
    }
    return values;
}

QSqlDatabase openWith(QMap<QString, QString> values, const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    if (!db.isValid()) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError("The PostgreSQL driver of QtSql (QPSQL) is not installed.");
    }
    db.setHostName(values.take("host"));
    if (values.contains("port"))
        db.setPort(values.take("port").toInt());
    db.setDatabaseName(values.take("dbname"));
    db.setUserName(values.take("user"));
    db.setPassword(values.take("password"));
    if (!values.contains("connect_timeout"))
        values.insert("connect_timeout", QString::number(ConnectTimeoutSeconds));
    if (!values.contains("application_name"))
        values.insert("application_name", "velmora");
    QStringList options;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        options << it.key() + '=' + it.value();
    db.setConnectOptions(options.join(';'));
    if (!db.open()) {
        const QString error = message(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(error);
    }
    return db;
}

QString readPassword(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError("The password file " + fileName +
                            " cannot be read: " + file.errorString());
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace

QSqlDatabase open(const GroupSettings& settings, const QString& connectionName,
                  int statementTimeoutMs) {
    QMap<QString, QString> values{{"host", settings.host.trimmed()},
                                  {"port", QString::number(settings.port)},
                                  {"dbname", settings.database.trimmed()},
                                  {"user", settings.user.trimmed()},
                                  {"sslmode", settings.tlsMode}};
    if (!settings.passwordFile.trimmed().isEmpty())
        values.insert("password", readPassword(settings.passwordFile.trimmed()));
    // A connection whose network went away is noticed, not waited on: the server's own timeout
    // cannot reach a client it can no longer talk to.
    values.insert("keepalives", "1");
    values.insert("keepalives_idle", "10");
    values.insert("keepalives_interval", "5");
    values.insert("keepalives_count", "3");
    QSqlDatabase db = openWith(values, connectionName);
    // The connect options cannot carry a setting for the session; it is set once connected.
    QSqlQuery timeout(db);
    if (!timeout.exec("SET statement_timeout = " + QString::number(statementTimeoutMs))) {
        const QString error = message(timeout.lastError());
        timeout = QSqlQuery();
        db = QSqlDatabase();
        close(connectionName);
        throw DatabaseError(error);
    }
    return db;
}

QSqlDatabase open(const QString& connInfo, const QString& connectionName) {
    return openWith(parseConnInfo(connInfo), connectionName);
}

void close(const QString& connectionName) {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

QString message(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DatabaseError(message(query.lastError()));
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(message(query.lastError()));
    return query;
}

QString cause(const QString& serverMessage) {
    const QString text = serverMessage.toLower();
    const std::pair<const char*, const char*> causes[] = {
        {"home's", "the home's database cannot be read"},
        {"connection refused", "connection refused"},
        {"no such file or directory", "connection refused"},
        {"timeout expired", "no answer from the server"},
        {"statement timeout", "the server took too long"},
        {"could not translate host name", "unknown host"},
        {"password authentication failed", "password refused"},
        {"no password supplied", "no password"},
        {"password file", "password file unreadable"},
        {"does not exist", "unknown database or user"},
        {"row-level security", "refused: rows of another home"},
        {"permission denied", "permission denied"},
        {"is not set up", "central database not set up"},
        {"server closed the connection", "connection lost"},
        {"terminating connection", "connection lost"},
        {"no connection to the server", "connection lost"},
        {"ssl", "TLS failed"},
    };
    for (const auto& [needle, words] : causes) {
        if (text.contains(QLatin1String(needle)))
            return QString::fromLatin1(words);
    }
    const QString firstLine = serverMessage.section('\n', 0, 0).trimmed();
    return firstLine.isEmpty() ? QStringLiteral("failed") : firstLine;
}

} // namespace CentralConnection
