#include "clsPagerQueue.h"

#include "CallCodeParser.h"
#include "CallPointDirectory.h"
#include "PagerQueueHost.h"
#include "clsCallpoints.h"
#include "clsPagerGroups.h"
#include "clsPagers.h"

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
    const QDateTime now = m_host->now();
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        if (m_numbers[i] == callPointNumber && !m_items[i]->Closed(now))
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

    auto item = std::make_unique<clsPagerQueueItem>();
    item->setCallId(++m_lastCallId);
    item->setCallPointNumber(*number);
    item->setDatePageCreated(m_host->now());
    item->setNumberOfTimesCallPointWasCalled(1);
    item->setPriority(priority);
    item->setOverridePagerMessage(overrideMessage);
    item->setOverridePagerGroupID(overrideGroupID);
    item->setTransactionID(transactionID);
    m_items.push_back(std::move(item));
    m_numbers.push_back(*number);

    debugLine(QStringLiteral("Added to queue: %1 - %2")
                  .arg(callPointNumber, defaultTimeText(m_host->now().time())));
    return true;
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

bool clsPagerQueue::Remove(const QString& callPointNumber, qint32 /*tileIndex*/) {
    const std::optional<qint32> number = toNumber(callPointNumber);
    if (!number)
        return false;
    QString message = m_messagePagerCancelled;
    message.replace(QStringLiteral("%C#"), callPointNumber);
    message.replace(QStringLiteral("%CN"), m_host->callPointDirectory().find(*number).displayName);

    bool result = false;
    for (int position = 1; position <= Count(); ++position) {
        clsPagerQueueItem& item = Item(position);
        // A call already closed keeps the end it was logged with.
        if (item.CallPointNumber() != *number || item.Closed(m_host->now()))
            continue;
        close(item, m_host->now(), true);
        result = true;
        sendCancellation(item.CallPointNumber(), message);
    }
    return result;
}

void clsPagerQueue::sendCancellation(qint32 callPointNumber, const QString& message) {
    const qint32 callPointID = m_host->callPointDirectory().find(callPointNumber).id;
    clsPagerGroups& groups = m_host->pagerGroups();
    clsPagers& pagers = m_host->pagers();
    const QTime timeOfDay = m_host->now().time();
    for (int g = 0; g < groups.Count(); ++g) {
        // One group that cannot be read must not keep the cancellation from the others.
        try {
            const clsPagerGroup& group = groups.Items(g);
            const qint32 groupID = group.ID();
            if (!groups.CallPointBelongsToPagerGroup(callPointID, groupID) ||
                !group.Active(timeOfDay))
                continue;
            const QString groupName = group.Name();
            for (int p = 0; p < pagers.Count(); ++p) {
                const clsPager& pager = pagers.Items(p);
                if (pager.PagerGroupID() == groupID)
                    m_host->sendToPagerUnit(pager.CapCode(), message, groupName,
                                            clsQueue::Kind::Cancellation);
            }
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("Cancellation of %1 skipped a pager group: %2")
                          .arg(callPointNumber)
                          .arg(QString::fromUtf8(e.what())));
        }
    }
}

void clsPagerQueue::RemovePermanently(float watchdogMinutes, bool watchdogEnabled,
                                      qint32 customLifetimeSeconds) {
    const QDateTime now = m_host->now();
    const qint64 watchdogMs = qint64(double(watchdogMinutes) * 60000.0);
    for (int position = Count(); position >= 1; --position) {
        clsPagerQueueItem& item = Item(position);
        if (item.DatePageClosed().isValid()) {
            if (item.DatePageClosed().addSecs(ClosedItemSeconds) < now) {
                m_items.erase(m_items.begin() + (position - 1));
                m_numbers.erase(m_numbers.begin() + (position - 1));
            }
            continue;
        }
        if (watchdogEnabled && item.DatePageCreated().addMSecs(watchdogMs) < now)
            close(item, now, true);
        else if (item.IsCustomPage() &&
                 item.DatePageCreated().addSecs(customLifetimeSeconds - ClosedItemSeconds) < now)
            close(item, now, false);
    }
}

void clsPagerQueue::close(clsPagerQueueItem& item, const QDateTime& now, bool withdraw) {
    item.setDatePageClosed(now);
    if (withdraw)
        m_host->withdrawPages(item.CallId());
    logClosingTransaction(QString::number(item.TransactionID()));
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
    try {
        const qint32 transactionID =
            m_log.logOpeningTransaction(callPointCode, callPointName, callCode, m_host->now());
        if (m_logWatch)
            m_logWatch->written();
        return transactionID;
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("Call %1 not logged: %2")
                      .arg(callPointCode, QString::fromUtf8(e.what())));
        logFailed(e);
        return 0;
    }
}

qint32 clsPagerQueue::logTransactionPager(qint32 transactionID, qint32 pagerNumber,
                                          const QString& pagerGroup,
                                          const QDateTime& dateTimePageSent,
                                          const QString& pagerUser) {
    try {
        const qint32 id = m_log.logTransactionPager(transactionID, pagerNumber, pagerGroup,
                                                    dateTimePageSent, pagerUser);
        if (m_logWatch)
            m_logWatch->written();
        return id;
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("Page to pager %1 not logged: %2")
                      .arg(pagerNumber)
                      .arg(QString::fromUtf8(e.what())));
        logFailed(e);
        return 0;
    }
}

void clsPagerQueue::logClosingTransaction(const QString& transactionID) {
    try {
        m_log.logClosingTransaction(transactionID, m_host->now());
        if (m_logWatch)
            m_logWatch->written();
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("End of call %1 not logged: %2")
                      .arg(transactionID, QString::fromUtf8(e.what())));
        logFailed(e);
    }
}

void clsPagerQueue::logFailed(const std::exception& e) {
    if (m_logWatch)
        m_logWatch->failed(QString::fromUtf8(e.what()));
}
