#include "TestDatabase.h"

#include "Database.h"

#include <QUuid>

TestDatabase::TestDatabase() : m_path(m_dir.filePath("Devadod.mdb")) {
    Database::createFile(m_path);
    m_connections << QUuid::createUuid().toString();
    m_db = Database::open(m_path, m_connections.last());
}

TestDatabase::~TestDatabase() {
    for (const QString& name : m_connections) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            db.close();
        }
        if (name == m_connections.first())
            m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

QSqlDatabase TestDatabase::openSecondConnection() {
    m_connections << QUuid::createUuid().toString();
    return Database::open(m_path, m_connections.last());
}

int TestDatabase::execute(const QString& sql, const QVariantList& params) const {
    return Database::execute(m_db, sql, params);
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& params) const {
    return Database::scalar(m_db, sql, params);
}
