#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <vector>

// The call log: a CallTransactions row when a call opens and its end and length when it closes,
// and a CallTransactionPagers row for every pager paged, which then says whether and when its
// command left for the pager unit, or why it never did. A failed write throws DatabaseError.
class CallTransactionLog {
public:
    // What a page row says of its command: still waiting in the page FIFO, left for the pager
    // unit, or never left (the reason beside it).
    enum PageState : qint16 { Waiting = 0, Left = 1, NotSent = 2 };

    // A call whose row was still open, as the start of a run finds it.
    struct OpenCall {
        qint32 transID;
        QString callPointCode;
        QDateTime callStart;
    };

    void Init(const QSqlDatabase& db) { m_db = db; }

    // Returns the new row's TransID. A negative number logs as a custom page.
    qint32 logOpeningTransaction(const QString& callPointCode, const QString& callPointName,
                                 const QString& callCode, const QDateTime& now);
    // Returns the new row's ID; the page is waiting until it is marked. isEscalation: the page
    // went to a group that waits before it is paged.
    qint32 logTransactionPager(qint32 transactionID, qint32 pagerNumber, const QString& pagerGroup,
                               const QDateTime& dateTimePageSent, const QString& pagerUser,
                               bool isEscalation = false);
    // durationSeconds: the call's length on elapsed time.
    void logClosingTransaction(const QString& transactionID, const QDateTime& now,
                               qint64 durationSeconds);

    void markPageLeft(qint32 pageRowId, const QDateTime& left);
    void markPageNotSent(qint32 pageRowId, const QString& reason);
    // Every page row still waiting (the program stopped before it left) is marked as never left
    // for that reason; returns how many.
    int markWaitingPagesNotSent(const QString& reason);
    // The calls from call points whose rows are still open and that started at or after since,
    // newest first.
    std::vector<OpenCall> openCallsSince(const QDateTime& since);

private:
    QSqlDatabase m_db;
};
