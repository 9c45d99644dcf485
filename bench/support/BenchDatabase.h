#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A database file with the full schema in a folder of its own, open on its own connection until
// the object goes; the benchmarks fill it with the home they measure.
class BenchDatabase {
public:
    explicit BenchDatabase(const QString& connectionName);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    const QSqlDatabase& db() const { return m_db; }

private:
    QTemporaryDir m_folder;
    QString m_connectionName;
    QSqlDatabase m_db;
};
