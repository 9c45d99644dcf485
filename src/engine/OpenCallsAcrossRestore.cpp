#include "OpenCallsAcrossRestore.h"

#include "CallTransactionLog.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DbValue.h"

#include <QSqlError>
#include <QSqlQuery>

void OpenCallsAcrossRestore::remember(const QSqlDatabase& db, const QList<qint32>& transactionIds) {
    m_callCodes.clear();
    m_carried.clear();
    for (const qint32 id : transactionIds) {
        m_callCodes.insert(
            id,
            Database::scalar(db, "SELECT CallCode FROM CallTransactions WHERE TransID = ?", {id})
                .toString());
    }
}

qint32 OpenCallsAcrossRestore::carryOver(const QSqlDatabase& db, qint32 transactionId,
                                         qint32 callPointNumber, const QString& callPointName,
                                         const QDateTime& started) {
    // The same row only when it is this very call: same number, same start, still open.
    const bool sameCall =
        Database::scalar(db,
                         "SELECT count(*) FROM CallTransactions WHERE TransID = ? AND "
                         "CallEnd IS NULL AND CAST(CallPointCode AS INTEGER) = ? AND CallStart = ?",
                         {transactionId, callPointNumber, DbValue::fromDateTime(started)})
            .toInt() == 1;
    qint32 row = transactionId;
    if (!sameCall) {
        const QString code = callPointNumber < 0 ? QString::number(callPointNumber)
                                                 : QStringLiteral("%1").arg(callPointNumber, 4, 10,
                                                                            QLatin1Char('0'));
        const QString callCode = m_callCodes.value(transactionId);
        CallTransactionLog log;
        log.Init(db);
        row = log.logOpeningTransaction(
            code, callPointName, callCode.isEmpty() ? QStringLiteral("NN") : callCode, started);
    }
    m_carried.insert(row);
    return row;
}

int OpenCallsAcrossRestore::closeOthers(const QSqlDatabase& db, const QDateTime& now) {
    QList<qint32> open;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec("SELECT TransID FROM CallTransactions WHERE CallEnd IS NULL"))
            throw DatabaseError("The open calls could not be read: " + query.lastError().text());
        while (query.next())
            open << query.value(0).toInt();
        query.finish();
    }
    int closed = 0;
    for (const qint32 id : open) {
        if (m_carried.contains(id))
            continue;
        closeRow(db, id, now);
        ++closed;
    }
    return closed;
}

void OpenCallsAcrossRestore::closeRow(const QSqlDatabase& db, qint32 transactionId,
                                      const QDateTime& now) {
    Database::execute(
        db, "UPDATE CallTransactions SET CallEnd = ? WHERE TransID = ? AND CallEnd IS NULL",
        {DbValue::fromDateTime(now), transactionId});
}
