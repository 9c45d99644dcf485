#pragma once

#include <QSqlDatabase>
#include <QString>

// One unit of work on the shared connection. Built on savepoints, so a unit may run inside
// another (a record set's batch inside an upgrade step). Rolls back unless committed.
class SqlTransaction {
public:
    explicit SqlTransaction(const QSqlDatabase& db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_open = true;
};
