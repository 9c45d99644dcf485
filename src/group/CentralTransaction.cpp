#include "CentralTransaction.h"

#include "CentralConnection.h"
#include "DatabaseError.h"

CentralTransaction::CentralTransaction(const QSqlDatabase& db) : m_db(db) {
    if (!m_db.transaction())
        throw DatabaseError(CentralConnection::message(m_db.lastError()));
}

CentralTransaction::~CentralTransaction() {
    if (m_open)
        m_db.rollback();
}

void CentralTransaction::commit() {
    m_open = false;
    if (!m_db.commit()) {
        const QString error = CentralConnection::message(m_db.lastError());
        m_db.rollback();
        throw DatabaseError(error);
    }
}
