#include "clsPagerQueue.h"

#include "CallCodeParser.h"
#include "CallPointDirectory.h"
#include "FormatMessage.h"
#include "PageNotSentReason.h"
#include "PagerQueueHost.h"
#include "clsCallpoints.h"

#include <QLocale>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

constexpr int ClosedItemSeconds = 5;

// The time as the workstation shows it, without the zone that some long formats carry.
QString defaultTimeText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

std::optional<qint32> toNumber(const QString& text) {
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

} // namespace

void clsPagerQueue::Init(const QSqlDatabase& db, PagerQueueHost& host, DebugSink debug,
                         CallLogWatch* logWatch) {
    m_db = db;
    m_logWatch = logWatch;
    m_host = &host;
    m_debug = std::move(debug);
    m_log.Init(db);
    // The queue's three settings are read once for the whole run.
    clsSettings settings;
    settings.Init(db);
    try {
        settings.Load();
    } catch (const std::exception& e) {
        // The queue then runs on the settings' defaults.
        debugLine(QStringLiteral("Pager queue settings could not be read: %1")
                      .arg(QString::fromUtf8(e.what())));
        settings.Clear();
    }
    const clsSettingsItem& item = settings.SelectedItem();
    m_messagePagerCancelled = item.MessagePagerCancelled();
    m_playNormalSound = item.PlayNormalSound();
    m_ignoreUnnamedCallPoints = item.IgnoreUnnamedCallPoints();
}

void clsPagerQueue::Clear() {
    m_items.clear();
    m_numbers.clear();
    m_incompleteCode.clear();
}

int clsPagerQueue::exists(const QString& callPointNumber) const {
    const std::optional<qint32> number = toNumber(callPointNumber);
    return number ? exists(*number) : -1;
}

int clsPagerQueue::exists(qint32 callPointNumber) const {
    // A call that has closed, its tile still red for a few seconds, does not take in a new call
    // from the same call point: the new call would be lost.
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        if (m_numbers[i] == callPointNumber && !m_items[i]->Closed())
            return static_cast<int>(i) + 1;
    }
    return -1;
}

bool clsPagerQueue::Add(const QString& callPointNumber, qint16 priority,
                        const QString& overrideMessage, qint32 overrideGroupID,
                        const QString& callCode, bool& ignored) {
    const std::optional<qint32> number = toNumber(callPointNumber);
    if (!number) {
        debugLine(
            QStringLiteral("Not queued: '%1' is not a call-point number").arg(callPointNumber));
        return false;
    }
    const int position = exists(*number);
    if (position != -1 && overrideMessage.trimmed().isEmpty()) {
        Item(position).incrementNumberOfTimesCallPointCalled();
        return false;
    }
    const QString name = lookUpCallPointName(callPointNumber);
    if (overrideMessage.isEmpty() && name.isEmpty() && m_ignoreUnnamedCallPoints) {
        ignored = true;
        return false;
    }
    const qint32 transactionID = logOpeningTransaction(callPointNumber, name, callCode);
    clsPagerQueueItem& item = append(*number, transactionID);
    item.setCreated(m_host->now(), m_host->elapsedMs());
    item.setPriority(priority);
    item.setOverridePagerMessage(overrideMessage);
    item.setOverridePagerGroupID(overrideGroupID);

    debugLine(QStringLiteral("Added to queue: %1 - %2")
                  .arg(callPointNumber, defaultTimeText(m_host->now().time())));
    return true;
}

bool clsPagerQueue::AddResumed(qint32 transactionID, const QString& callPointNumber,
                               const QDateTime& callStart) {
    const std::optional<qint32> number = toNumber(callPointNumber);
    if (!number || exists(*number) != -1)
        return false;
    // The call's age on elapsed time is what the wall clock says now; a clock set back since
    // then makes it a call of this moment, never one from the future.
    const QDateTime now = m_host->now();
    const qint64 ageMs = std::max<qint64>(0, callStart.msecsTo(now));
    const qint64 nowMs = m_host->elapsedMs();
    clsPagerQueueItem& item = append(*number, transactionID);
    item.setCreated(callStart, nowMs - ageMs);
    item.setResumed(nowMs);
    debugLine(QStringLiteral("Resumed after a restart: %1, started %2 (TransID %3)")
                  .arg(callPointNumber, defaultTimeText(callStart.time()))
                  .arg(transactionID));
    return true;
}

clsPagerQueueItem& clsPagerQueue::append(qint32 callPointNumber, qint32 transactionID) {
    auto item = std::make_unique<clsPagerQueueItem>();
    item->setCallId(++m_lastCallId);
    item->setCallPointNumber(callPointNumber);
    item->setNumberOfTimesCallPointWasCalled(1);
    item->setTransactionID(transactionID);
    m_items.push_back(std::move(item));
    m_numbers.push_back(callPointNumber);
    return *m_items.back();
}

QString clsPagerQueue::lookUpCallPointName(const QString& callPointNumber) {
    // A fresh collection sees call points added since start-up. When the database cannot be read,
    // the engine's own call points still name the call, rather than losing it.
    try {
        clsCallpoints callPoints;
        callPoints.Init(m_db);
        callPoints.Load();
        const int index = callPoints.IndexOfCallPointNumber(callPointNumber);
        return index < 0 ? QString() : callPoints.Items(index).DisplayName();
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("Call point %1 looked up in the loaded list: %2")
                      .arg(callPointNumber, QString::fromUtf8(e.what())));
        const std::optional<qint32> number = toNumber(callPointNumber);
        return number ? m_host->callPointDirectory().find(*number).displayName : QString();
    }
}

QString clsPagerQueue::cancellationMessage(const QString& callPointNumberText,
                                           qint32 callPointNumber) const {
    return FillPlaceholders(
        m_messagePagerCancelled,
        {{u"%C#", callPointNumberText},
         {u"%CN", m_host->callPointDirectory().find(callPointNumber).displayName}});
}

bool clsPagerQueue::Remove(const QString& callPointNumber, qint32 /*tileIndex*/) {
    const std::optional<qint32> number = toNumber(callPointNumber);
    if (!number)
        return false;
    const QString message = cancellationMessage(callPointNumber, *number);
    bool result = false;
    for (int position = 1; position <= Count(); ++position) {
        clsPagerQueueItem& item = Item(position);
        // A call already closed keeps the end it was logged with.
        if (item.CallPointNumber() != *number || item.Closed())
            continue;
        close(item, PageNotSentReason::Cancelled);
        result = true;
        sendCancellation(item, message);
    }
    return result;
}

bool clsPagerQueue::RemoveCall(qint64 callId) {
    clsPagerQueueItem* item = itemOfCall(callId);
    if (!item || item->Closed())
        return false;
    close(*item, PageNotSentReason::Cancelled);
    sendCancellation(*item, cancellationMessage(QString::number(item->CallPointNumber()),
                                                item->CallPointNumber()));
    return true;
}

clsPagerQueueItem* clsPagerQueue::itemOfCall(qint64 callId) {
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const auto& item) { return item->CallId() == callId; });
    return found == m_items.end() ? nullptr : found->get();
}

// The cancellation goes to every pager a page of the call has reached, and only to them: a
// pager whose page was withdrawn before it left never heard of the call. A page typed by staff
// is not cancelled.
void clsPagerQueue::sendCancellation(const clsPagerQueueItem& item, const QString& message) {
    if (item.IsCustomPage())
        return;
    clsQueue::Entry page;
    page.kind = clsQueue::Kind::Cancellation;
    page.callId = item.CallId();
    page.callPointNumber = item.CallPointNumber();
    // Copied first: queuing a page may run code that changes the item.
    const std::vector<clsPagerQueueItem::PagerReached> reached = item.PagersReached();
    for (const clsPagerQueueItem::PagerReached& pager : reached)
        m_host->sendToPagerUnit(pager.capCode, message, pager.groupName, page);
}

void clsPagerQueue::RemovePermanently(float watchdogMinutes, bool watchdogEnabled,
                                      qint32 customLifetimeSeconds) {
    const qint64 nowMs = m_host->elapsedMs();
    const qint64 watchdogMs = qint64(double(watchdogMinutes) * 60000.0);
    for (int position = Count(); position >= 1; --position) {
        clsPagerQueueItem& item = Item(position);
        if (item.Closed()) {
            if (item.ClosedForMs(nowMs) > ClosedItemSeconds * 1000) {
                m_items.erase(m_items.begin() + (position - 1));
                m_numbers.erase(m_numbers.begin() + (position - 1));
            }
            continue;
        }
        if (watchdogEnabled && item.AgeMs(nowMs) > watchdogMs)
            close(item, PageNotSentReason::Watchdog);
        else if (item.IsCustomPage() &&
                 item.AgeMs(nowMs) > qint64(customLifetimeSeconds - ClosedItemSeconds) * 1000)
            close(item, QString());
    }
}

void clsPagerQueue::close(clsPagerQueueItem& item, const QString& withdrawReason) {
    item.setClosed(m_host->now(), m_host->elapsedMs());
    if (!withdrawReason.isEmpty())
        m_host->withdrawPages(item.CallId(), withdrawReason);
    logClosingTransaction(item);
}

void clsPagerQueue::pageLeft(const clsQueue::Entry& page, const QDateTime& left) {
    if (page.kind != clsQueue::Kind::Cancellation) {
        if (clsPagerQueueItem* item = itemOfCall(page.callId))
            item->addPagerReached(page.capCode, page.groupName);
    }
    if (page.logRowId != 0)
        logged(QStringLiteral("Departure of page %1").arg(page.logRowId),
               [&] { m_log.markPageLeft(page.logRowId, left); });
}

void clsPagerQueue::pageNotSent(const clsQueue::Entry& page, const QString& reason) {
    if (page.logRowId != 0)
        logged(QStringLiteral("Page %1 never sent").arg(page.logRowId),
               [&] { m_log.markPageNotSent(page.logRowId, reason); });
}

void clsPagerQueue::ProcessCallPoint(const QString& text) {
    if (text.isEmpty()) {
        if (!m_incompleteCode.isEmpty())
            debugLine(QStringLiteral("Incomplete call code dropped: '%1'").arg(m_incompleteCode));
        m_incompleteCode.clear();
        return;
    }
    const CallCodeParser::Result parsed = CallCodeParser::parse(m_incompleteCode + text);
    // Settled before any code is acted on: a macro's wait may run the next scan in between.
    m_incompleteCode = parsed.incomplete;
    for (const QString& skipped : parsed.skipped)
        debugLine(
            QStringLiteral("Skipped '%1': no call-point number after the letters").arg(skipped));
    for (const CallCodeParser::Code& code : parsed.codes) {
        try {
            if (code.letters == QLatin1String("NN") || code.letters == QLatin1String("NA"))
                newCall(code.number);
            else if (code.letters == QLatin1String("NC"))
                cancelCall(code.number);
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("Call code %1%2 not handled: %3")
                          .arg(code.letters, code.number, QString::fromUtf8(e.what())));
        }
    }
}

void clsPagerQueue::newCall(const QString& number) {
    bool ignored = false;
    const bool added = Add(number, 1, QString(), -1, QStringLiteral("NN"), ignored);
    const qint16 sound = m_playNormalSound;
    if ((sound == 2 && !ignored) || (sound == 1 && added))
        m_host->playCallSound();
    if (added)
        m_host->triggerCallPointMacros(number.toInt(), 0);
}

void clsPagerQueue::cancelCall(const QString& number) {
    debugLine(
        QStringLiteral("Removing: %1 - %2").arg(number, defaultTimeText(m_host->now().time())));
    if (Remove(number, -1))
        m_host->triggerCallPointMacros(number.toInt(), 1);
}

void clsPagerQueue::debugLine(const QString& text) const {
    if (m_debug)
        m_debug(text);
}

// A call whose opening row cannot be written is still queued and paged: losing the call would be
// worse than a gap in the log. Its pages and its end are then logged under TransID 0.
qint32 clsPagerQueue::logOpeningTransaction(const QString& callPointCode,
                                            const QString& callPointName, const QString& callCode) {
    qint32 transactionID = 0;
    logged(QStringLiteral("Call %1").arg(callPointCode), [&] {
        transactionID =
            m_log.logOpeningTransaction(callPointCode, callPointName, callCode, m_host->now());
    });
    return transactionID;
}

qint32 clsPagerQueue::logTransactionPager(qint32 transactionID, qint32 pagerNumber,
                                          const QString& pagerGroup,
                                          const QDateTime& dateTimePageSent,
                                          const QString& pagerUser, bool isEscalation) {
    qint32 id = 0;
    logged(QStringLiteral("Page to pager %1").arg(pagerNumber), [&] {
        id = m_log.logTransactionPager(transactionID, pagerNumber, pagerGroup, dateTimePageSent,
                                       pagerUser, isEscalation);
    });
    return id;
}

void clsPagerQueue::logClosingTransaction(const clsPagerQueueItem& item) {
    logged(QStringLiteral("End of call %1").arg(item.TransactionID()), [&] {
        m_log.logClosingTransaction(QString::number(item.TransactionID()), m_host->now(),
                                    item.DurationSeconds(m_host->elapsedMs()));
    });
}

template <class Write> void clsPagerQueue::logged(const QString& what, Write write) {
    try {
        write();
        if (m_logWatch)
            m_logWatch->written();
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("%1 not logged: %2").arg(what, QString::fromUtf8(e.what())));
        if (m_logWatch)
            m_logWatch->failed(QString::fromUtf8(e.what()));
    }
}
