#include "CallTransactionLog.h"

#include "Database.h"
#include "DbValue.h"

namespace {
constexpr int CallPointColumnSize = 25;
}

qint32 CallTransactionLog::logOpeningTransaction(const QString& callPointCode,
                                                 const QString& callPointName,
                                                 const QString& callCode, const QDateTime& now) {
    const QString name =
        callPointCode.trimmed().toInt() < 0 ? QStringLiteral("<custom page>") : callPointName;
    Database::execute(
        m_db,
        "INSERT INTO CallTransactions (CallPointCode, CallPoint, CallStart, CallCode) "
        "VALUES (?, ?, ?, ?)",
        {callPointCode, name.left(CallPointColumnSize), DbValue::fromDateTime(now), callCode});
    return Database::scalar(m_db, "SELECT last_insert_rowid()").toInt();
}

qint32 CallTransactionLog::logTransactionPager(qint32 transactionID, qint32 pagerNumber,
                                               const QString& pagerGroup,
                                               const QDateTime& dateTimePageSent,
                                               const QString& pagerUser) {
    Database::execute(m_db,
                      "INSERT INTO CallTransactionPagers "
                      "(TransactionID, PagerNumber, PagerGroup, PagerUser, DateTimePageSent) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {transactionID, pagerNumber, pagerGroup, pagerUser,
                       DbValue::fromDateTime(dateTimePageSent)});
    return Database::scalar(m_db, "SELECT last_insert_rowid()").toInt();
}

void CallTransactionLog::logClosingTransaction(const QString& transactionID, const QDateTime& now) {
    Database::execute(m_db, "UPDATE CallTransactions SET CallEnd = ? WHERE TransID = ?",
                      {DbValue::fromDateTime(now), transactionID.toInt()});
}
