#include "BenchDatabase.h"

#include "Database.h"

BenchDatabase::BenchDatabase(const QString& connectionName) : m_connectionName(connectionName) {
    const QString path = m_folder.filePath("Devadod.mdb");
    Database::createFile(path);
    m_db = Database::open(path, m_connectionName);
}

BenchDatabase::~BenchDatabase() {
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}
