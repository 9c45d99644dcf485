#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The call log: a CallTransactions row when a call opens and its end when it closes, and a
// CallTransactionPagers row for every pager paged. A failed write throws DatabaseError.
class CallTransactionLog {
public:
    void Init(const QSqlDatabase& db) { m_db = db; }

    // Returns the new row's TransID. A negative number logs as a custom page.
    qint32 logOpeningTransaction(const QString& callPointCode, const QString& callPointName,
                                 const QString& callCode, const QDateTime& now);
    // Returns the new row's ID.
    qint32 logTransactionPager(qint32 transactionID, qint32 pagerNumber, const QString& pagerGroup,
                               const QDateTime& dateTimePageSent, const QString& pagerUser);
    void logClosingTransaction(const QString& transactionID, const QDateTime& now);

private:
    QSqlDatabase m_db;
};
