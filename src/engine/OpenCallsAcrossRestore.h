#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>

// The log rows of the calls that are open while a backup replaces the database. The calls go on
// paging; each goes on writing to its row where the backup already holds it (the backup was made
// during the call), or to a new row with the call's own start, and every other row the backup
// left open is closed, so no call stays open for ever or shows twice.
class OpenCallsAcrossRestore {
public:
    // Reads the call codes of the open calls' rows in the database about to be replaced.
    void remember(const QSqlDatabase& db, const QList<qint32>& transactionIds);

    // The row of the database now in place that the call of `transactionId` writes to from now
    // on. A failed write throws DatabaseError.
    qint32 carryOver(const QSqlDatabase& db, qint32 transactionId, qint32 callPointNumber,
                     const QString& callPointName, const QDateTime& started);
    // Closes, at `now`, every open row of the database now in place that no call carried over
    // writes to; returns how many.
    int closeOthers(const QSqlDatabase& db, const QDateTime& now);

    // Ends an open row at `now` without a length: the call did not end there, it went on in
    // another database (or its end is not known), so a report takes the two times instead.
    static void closeRow(const QSqlDatabase& db, qint32 transactionId, const QDateTime& now);

private:
    QHash<qint32, QString> m_callCodes;
    QSet<qint32> m_carried;
};
