#pragma once

#include <QSqlDatabase>

// One transaction on a central connection; rolled back unless committed. A failure to begin or
// to commit throws DatabaseError.
class CentralTransaction {
public:
    explicit CentralTransaction(const QSqlDatabase& db);
    ~CentralTransaction();
    CentralTransaction(const CentralTransaction&) = delete;
    CentralTransaction& operator=(const CentralTransaction&) = delete;

    void commit();

private:
    QSqlDatabase m_db;
    bool m_open = true;
};
