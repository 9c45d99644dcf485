#pragma once

#include "CallLogWatch.h"
#include "CallTransactionLog.h"
#include "DebugSink.h"
#include "PageOutcome.h"
#include "clsPagerQueueItem.h"
#include "clsSettings.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

class PagerQueueHost;

// The active and just-closed calls. Intake opens and closes items, the tick pages them and asks
// the queue to expire and drop them; the queue writes the call log as items open and close.
// Everything runs on the one thread, but a macro's wait may run a scan or a tick inside intake,
// so no operation keeps a reference to an item across a call out of the queue.
class clsPagerQueue : public PageOutcome {
public:
    // Reads the queue's own settings (cancellation text, call sound, refusal of unnamed call
    // points) once for the whole run.
    // logWatch, when given, hears of every write to the call log, done or failed.
    void Init(const QSqlDatabase& db, PagerQueueHost& host, DebugSink debug,
              CallLogWatch* logWatch = nullptr);

    int Count() const { return static_cast<int>(m_items.size()); }
    // Drops every item without closing it or paging anything; the call IDs go on counting, so a
    // page still waiting is never taken for a later call's.
    void Clear();
    // 1-based.
    clsPagerQueueItem& Item(int position) { return *m_items.at(position - 1); }
    const clsPagerQueueItem& Item(int position) const { return *m_items.at(position - 1); }

    // The position of the first open item with that call-point number, compared as numbers; -1.
    int exists(const QString& callPointNumber) const;
    int exists(qint32 callPointNumber) const;

    bool Add(const QString& callPointNumber, qint16 priority, const QString& overrideMessage,
             qint32 overrideGroupID, const QString& callCode, bool& ignored);
    bool Remove(const QString& callPointNumber, qint32 tileIndex);
    // Closes the one call with that ID, as a cancel would, when it is still open: a tile or a
    // queue-view row closes the call it shows, never a newer call of the same call point.
    bool RemoveCall(qint64 callId);
    // Raises a call again whose log row was left open when the program stopped: the same row,
    // its start, its groups paged again from the first page. False when the call point already
    // has an open call.
    bool AddResumed(qint32 transactionID, const QString& callPointNumber,
                    const QDateTime& callStart);
    void RemovePermanently(float watchdogMinutes, bool watchdogEnabled,
                           qint32 customLifetimeSeconds);

    // Parses the text into call codes and acts on each. The start of a code still in transit at
    // the end of the text is kept and put in front of the next text, so a call split across two
    // scans is not lost; a next text that brings nothing drops it.
    void ProcessCallPoint(const QString& text);

    // Writes one page's row of the call log; a failure is a debug line, and the page goes on.
    qint32 logTransactionPager(qint32 transactionID, qint32 pagerNumber, const QString& pagerGroup,
                               const QDateTime& dateTimePageSent, const QString& pagerUser,
                               bool isEscalation);

    // A page left for the pager unit: its pager hears of the call's cancellation, and its row
    // says when it left.
    void pageLeft(const clsQueue::Entry& page, const QDateTime& left) override;
    // A page that never left: its row says why.
    void pageNotSent(const clsQueue::Entry& page, const QString& reason) override;

private:
    void newCall(const QString& number);
    void cancelCall(const QString& number);
    void sendCancellation(const clsPagerQueueItem& item, const QString& message);
    QString cancellationMessage(const QString& callPointNumberText, qint32 callPointNumber) const;
    QString lookUpCallPointName(const QString& callPointNumber);
    clsPagerQueueItem& append(qint32 callPointNumber, qint32 transactionID);
    qint32 logOpeningTransaction(const QString& callPointCode, const QString& callPointName,
                                 const QString& callCode);
    void logClosingTransaction(const clsPagerQueueItem& item);
    // Runs one write to the log; a failure is a debug line naming what was not logged.
    template <class Write> void logged(const QString& what, Write write);
    void debugLine(const QString& text) const;
    // withdrawReason: the call is over (cancelled or given up by the watchdog), so its pages still
    // waiting are taken out of the page FIFO for that reason. A custom page that merely expired
    // (no reason) keeps them.
    void close(clsPagerQueueItem& item, const QString& withdrawReason);
    clsPagerQueueItem* itemOfCall(qint64 callId);

    QSqlDatabase m_db;
    PagerQueueHost* m_host = nullptr;
    DebugSink m_debug;
    CallLogWatch* m_logWatch = nullptr;
    CallTransactionLog m_log;
    QString m_messagePagerCancelled;
    qint16 m_playNormalSound = 0;
    bool m_ignoreUnnamedCallPoints = false;
    std::vector<std::unique_ptr<clsPagerQueueItem>> m_items;
    // The items' call-point numbers side by side, so that every code's look-up is one pass over
    // plain numbers. A queued item keeps the number it was added with.
    std::vector<qint32> m_numbers;
    QString m_incompleteCode;
    qint64 m_lastCallId = 0;
};
