#include "SqlTransaction.h"

#include "Database.h"

#include <atomic>

namespace {
std::atomic<int> nextSavepoint{1};
}

SqlTransaction::SqlTransaction(const QSqlDatabase& db)
    : m_db(db), m_name(QString("velmora_sp%1").arg(nextSavepoint++)) {
    Database::execute(m_db, "SAVEPOINT " + m_name);
}

SqlTransaction::~SqlTransaction() {
    if (!m_open)
        return;
    try {
        Database::execute(m_db, "ROLLBACK TO " + m_name);
        Database::execute(m_db, "RELEASE " + m_name);
    } catch (...) {
        // The connection is gone; there is nothing left to undo on it.
    }
}

void SqlTransaction::commit() {
    Database::execute(m_db, "RELEASE " + m_name);
    m_open = false;
}
