#include "CallTransactionLog.h"

#include "Database.h"
#include "DatabaseError.h"
#include "DbValue.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
constexpr int CallPointColumnSize = 25;
constexpr int ReasonColumnSize = 50;
} // namespace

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
                                               const QString& pagerUser, bool isEscalation) {
    Database::execute(m_db,
                      "INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, "
                      "PagerUser, DateTimePageSent, PageState, IsEscalation) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {transactionID, pagerNumber, pagerGroup, pagerUser,
                       DbValue::fromDateTime(dateTimePageSent), qint16(Waiting),
                       DbValue::fromBool(isEscalation)});
    return Database::scalar(m_db, "SELECT last_insert_rowid()").toInt();
}

void CallTransactionLog::logClosingTransaction(const QString& transactionID, const QDateTime& now,
                                               qint64 durationSeconds) {
    Database::execute(m_db,
                      "UPDATE CallTransactions SET CallEnd = ?, DurationSeconds = ? "
                      "WHERE TransID = ?",
                      {DbValue::fromDateTime(now), durationSeconds, transactionID.toInt()});
}

void CallTransactionLog::markPageLeft(qint32 pageRowId, const QDateTime& left) {
    Database::execute(m_db,
                      "UPDATE CallTransactionPagers SET PageState = ?, DateTimePageLeft = ? "
                      "WHERE ID = ?",
                      {qint16(Left), DbValue::fromDateTime(left), pageRowId});
}

void CallTransactionLog::markPageNotSent(qint32 pageRowId, const QString& reason) {
    Database::execute(m_db,
                      "UPDATE CallTransactionPagers SET PageState = ?, PageNotSentReason = ? "
                      "WHERE ID = ?",
                      {qint16(NotSent), reason.left(ReasonColumnSize), pageRowId});
}

int CallTransactionLog::markWaitingPagesNotSent(const QString& reason) {
    return Database::execute(
        m_db,
        "UPDATE CallTransactionPagers SET PageState = ?, PageNotSentReason = ? "
        "WHERE PageState = ?",
        {qint16(NotSent), reason.left(ReasonColumnSize), qint16(Waiting)});
}

std::vector<CallTransactionLog::OpenCall>
CallTransactionLog::openCallsSince(const QDateTime& since) {
    // Stored date-times are ISO text, so they compare as text.
    const QString sql =
        QStringLiteral("SELECT TransID, CallPointCode, CallStart FROM CallTransactions "
                       "WHERE CallEnd IS NULL AND CallStart >= ? ORDER BY TransID DESC");
    QSqlQuery query(m_db);
    query.prepare(sql);
    query.addBindValue(DbValue::fromDateTime(since));
    if (!query.exec())
        throw DatabaseError(query.lastError().text() + " (" + sql + ")");
    std::vector<OpenCall> calls;
    while (query.next()) {
        const QString code = query.value(1).toString();
        if (code.trimmed().toInt() >= 0)
            calls.push_back({query.value(0).toInt(), code, DbValue::toDateTime(query.value(2))});
    }
    query.finish();
    return calls;
}
