#include "PagingEngine.h"

#include "AlertSound.h"
#include "CallTransactionLog.h"
#include "Clock.h"
#include "EngineReporter.h"
#include "PageNotSentReason.h"
#include "PagerProtocolChoice.h"
#include "RememberedValues.h"
#include "SerialLine.h"
#include "WatchdogSetting.h"

#include <exception>

namespace {

constexpr int TimerPeriodMs = 1000;
constexpr qint16 DsdPortKind = 0;
constexpr qint16 PagerPortKind = 1;

QString rememberedDsdPort() {
    return RememberedValues::GetRememberedPort(DsdPortKind, QStringLiteral("1"));
}

QString rememberedPagerPort() {
    return RememberedValues::GetRememberedPort(PagerPortKind, QStringLiteral("2"));
}

} // namespace

PagingEngine::PagingEngine(const QSqlDatabase& db, Devices devices, QObject* parent)
    : QObject(parent), m_db(db), m_devices(std::move(devices)),
      m_logWatch(m_db, m_devices.clock, m_devices.debug),
      m_pagerUnit(m_devices.clock, m_devices.pagerLine, m_devices.reporter, m_devices.debug),
      m_macroTrigger(m_macros, m_pagerUnit, m_devices.dsdLine, m_devices.pause, m_devices.debug),
      m_tick({m_db, m_devices.clock, m_queue, m_pagerGroups, m_pagers, m_directory, m_settings,
              m_tiles, m_pagerUnit, m_devices.debug, &m_logWatch, &m_devices.sound}),
      m_alarm(m_devices.sound, m_devices.debug),
      m_dsdWatch(QStringLiteral("DSD line"), m_devices.dsdLine, m_devices.clock, rememberedDsdPort),
      m_pagerWatch(QStringLiteral("Pager line"), m_devices.pagerLine, m_devices.clock,
                   rememberedPagerPort),
      m_scanLate(QStringLiteral("scan"), TimerPeriodMs, m_devices.clock, m_devices.debug),
      m_tickLate(QStringLiteral("queue tick"), TimerPeriodMs, m_devices.clock, m_devices.debug),
      m_clockSteps(m_devices.clock, m_devices.debug) {
    m_scanTimer.setInterval(TimerPeriodMs);
    m_queueTimer.setInterval(TimerPeriodMs);
    connect(&m_scanTimer, &QTimer::timeout, this, &PagingEngine::scan);
    connect(&m_queueTimer, &QTimer::timeout, this, &PagingEngine::tick);
    watchLine(m_devices.dsdLine, m_dsdWatch);
    watchLine(m_devices.pagerLine, m_pagerWatch);
    m_macroTrigger.setPageSentSign([this](bool visible) { emit pageSentSign(visible); });
    m_logWatch.setOnChange([this](const QString& state) { emit callLogStateChanged(state); });
    m_pagerUnit.setOutcome(&m_queue);
}

// A line that dies while open closes itself and is tried again every few seconds; every change
// of its state is logged and announced.
void PagingEngine::watchLine(SerialLine& line, LineWatch& watch) {
    line.setOnFailure([&watch](const QString& why) { watch.failed(why); });
    watch.setOnChange([this](const QString& state) {
        debugLine(state);
        emit lineStateChanged(state);
    });
}

PagingEngine::~PagingEngine() {
    stop();
    m_devices.dsdLine.setOnFailure({});
    m_devices.pagerLine.setOnFailure({});
    m_pagerUnit.setOutcome(nullptr);
}

void PagingEngine::start() {
    loadSharedObjects();
    // Before the resumed calls queue their pages: they are formatted for the chosen protocol.
    choosePagerProtocol();
    resumeOpenCalls();
    m_dsdWatch.started(TestAndOpenIncomingPort());
    m_pagerWatch.started(TestAndOpenOutgoingPort());
    startTimers();
}

void PagingEngine::startTimers() {
    m_scanLate.restart();
    m_tickLate.restart();
    m_scanTimer.start();
    m_queueTimer.start();
}

void PagingEngine::resumeOpenCalls() {
    const clsSettingsItem& settings = m_settings.SelectedItem();
    const bool watchdog = watchdogSwitchedOn(settings);
    if (settings.WatchdogEnabled() && !watchdog)
        debugLine(QStringLiteral("The watchdog of %1 minutes is taken as switched off")
                      .arg(settings.WatchdogMinuteValue()));
    // A call older than the watchdog's minutes would have been closed by now; with no watchdog,
    // an hour bounds what is still worth paging.
    const qint64 windowSeconds =
        watchdog ? qint64(double(settings.WatchdogMinuteValue()) * 60.0) : 3600;
    CallTransactionLog log;
    log.Init(m_db);
    try {
        const int stopped = log.markWaitingPagesNotSent(PageNotSentReason::ProgramStopped);
        if (stopped > 0)
            debugLine(QStringLiteral("%1 page(s) still waiting when the program stopped never "
                                     "left")
                          .arg(stopped));
        for (const CallTransactionLog::OpenCall& call :
             log.openCallsSince(m_devices.clock.now().addSecs(-windowSeconds)))
            m_queue.AddResumed(call.transID, call.callPointCode, call.callStart);
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("The calls open when the program stopped could not be read: %1")
                      .arg(QString::fromUtf8(e.what())));
    }
}

// The protocol and its line settings are read once, before the pager port opens, so a change
// in the settings window applies at the next start like the ports.
void PagingEngine::choosePagerProtocol() {
    const bool configured = m_settings.Count() > 0;
    const PagerProtocolChoice choice(
        configured ? m_settings.SelectedItem().PagerProtocol() : qint16(0),
        configured ? m_settings.SelectedItem().PagerProtocolOptions() : QString());
    if (!choice.errorString().isEmpty())
        debugLine(choice.errorString());
    m_devices.pagerLine.setFraming(choice.framing());
    m_pagerUnit.usePagerProtocol(choice.create());
    debugLine("Pager unit protocol: " + choice.name());
}

void PagingEngine::stop() {
    m_scanTimer.stop();
    m_queueTimer.stop();
}

void PagingEngine::loadSharedObjects() {
    m_pagerGroups.Init(m_db);
    m_pagers.Init(m_db);
    m_residents.Init(m_db);
    m_queue.Init(m_db, *this, m_devices.debug, &m_logWatch);
    m_callPoints.Init(m_db);
    m_settings.Init(m_db);
    reloadSettings();
    m_macros.Init(m_db);
    reloadMacros();
    loadCallPoints();
    loadResidents();
}

QList<qint32> PagingEngine::suspendForRestore() {
    stop();
    QList<qint32> open;
    for (int position = 1; position <= m_queue.Count(); ++position) {
        clsPagerQueueItem& item = m_queue.Item(position);
        if (item.Closed())
            continue;
        // Their rows are marked in the database that is there now; whatever becomes of the
        // restore, the call is paged again from its first page.
        withdrawPages(item.CallId(), PageNotSentReason::Restore);
        open << item.TransactionID();
    }
    try {
        m_restoredCalls.remember(m_db, open);
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("The open calls' rows could not be read before the restore: %1")
                      .arg(QString::fromUtf8(e.what())));
    }
    return open;
}

void PagingEngine::resumeAfterRestore(bool replaced) {
    if (replaced) {
        m_pagerUnit.ForgetLogRows();
        loadSharedObjects();
    }
    carryOpenCallsOver(replaced);
    startTimers();
    emit tilesChanged();
}

void PagingEngine::carryOpenCallsOver(bool replaced) {
    const QDateTime now = m_devices.clock.now();
    for (int position = 1; position <= m_queue.Count(); ++position) {
        clsPagerQueueItem& item = m_queue.Item(position);
        if (item.Closed())
            continue;
        item.restartPaging(m_devices.clock.elapsedMs());
        if (!replaced)
            continue;
        try {
            item.setTransactionID(m_restoredCalls.carryOver(
                m_db, item.TransactionID(), item.CallPointNumber(),
                m_directory.find(item.CallPointNumber()).displayName, item.DatePageCreated()));
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("Call %1 not logged in the restored database: %2")
                          .arg(item.CallPointNumber())
                          .arg(QString::fromUtf8(e.what())));
        }
        debugLine(QStringLiteral("Call %1 paged again on the restored database")
                      .arg(item.CallPointNumber()));
    }
    if (!replaced)
        return;
    try {
        const int closed = m_restoredCalls.closeOthers(m_db, now);
        if (closed > 0)
            debugLine(QStringLiteral("%1 calls left open in the backup closed").arg(closed));
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("The calls left open in the backup could not be closed: %1")
                      .arg(QString::fromUtf8(e.what())));
    }
}

// A collection that cannot be loaded at start or on a reload leaves the engine running on what
// it has; the failure is a debug line.
template <class Load> void PagingEngine::loadLogged(const char* what, Load load) {
    try {
        load();
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("The %1 could not be loaded: %2")
                      .arg(QString::fromLatin1(what), QString::fromUtf8(e.what())));
    }
}

void PagingEngine::loadCallPoints() {
    loadLogged("call points", [this] { m_callPoints.Load(); });
    rebuildDirectory();
}

void PagingEngine::loadResidents() {
    loadLogged("residents", [this] { m_residents.Load(); });
    rebuildDirectory();
}

void PagingEngine::rebuildDirectory() {
    loadLogged("names of the call points",
               [this] { m_directory.rebuild(m_callPoints, m_residents); });
}

void PagingEngine::reloadSettings() {
    loadLogged("settings", [this] { m_settings.Load(); });
    emit settingsReloaded();
}

qint64 PagingEngine::secondsSinceLastCode() const {
    return m_lastCodeMs ? (m_devices.clock.elapsedMs() - *m_lastCodeMs) / 1000 : -1;
}

void PagingEngine::reloadMacros() {
    loadLogged("pager macros", [this] { m_macros.Load(); });
}

bool PagingEngine::TestAndOpenIncomingPort() {
    const QString port = rememberedDsdPort();
    m_macroTrigger.setDsdPort(port);
    if (m_devices.dsdLine.open(port))
        return true;
    const QString title = QStringLiteral("DSD Connection problem (incoming connection)");
    m_devices.reporter.reportError(
        title, title + "\r\n\r\nThere was an issue connecting to COMM port " + port +
                   ". If you are administrator, you can change this through the Settings menu "
                   "item.\r\n\r\nDetailed error description: " +
                   QString::number(m_devices.dsdLine.errorNumber()) + " - " +
                   m_devices.dsdLine.errorString() + ".");
    return false;
}

bool PagingEngine::TestAndOpenOutgoingPort() {
    return m_pagerUnit.TestAndOpenOutgoingPort(rememberedPagerPort());
}

void PagingEngine::scan() {
    if (m_scanTimer.isActive())
        m_scanLate.ran();
    if (!m_dsdWatch.poll())
        return;
    const QString text = QString::fromLatin1(m_devices.dsdLine.readAll());
    if (!text.trimmed().isEmpty()) {
        debugLine(text);
        m_lastCodeMs = m_devices.clock.elapsedMs();
    }
    m_queue.ProcessCallPoint(text);
}

void PagingEngine::tick() {
    if (m_queueTimer.isActive())
        m_tickLate.ran();
    m_clockSteps.check();
    m_pagerWatch.poll();
    m_tick.run();
    m_pagerWatch.setAnswering(m_pagerUnit.TransmitterAnswering());
    updateAlarm();
    emit tilesChanged();
}

void PagingEngine::updateAlarm() {
    const QList<NobodyReachableAlarm::Call> calls =
        NobodyReachableAlarm::openCalls(m_queue, m_directory, m_pagerGroups);
    if (m_alarm.update(calls, {m_pagerWatch.isOpen(), m_pagerWatch.downSince()},
                       m_devices.clock.now(), m_devices.clock.elapsedMs()))
        emit alarmBannerChanged(m_alarm.banner());
}

void PagingEngine::acknowledgeAlarm() {
    if (m_alarm.acknowledge())
        emit alarmBannerChanged(m_alarm.banner());
}

void PagingEngine::TriggerPagerMacro(qint32 id) {
    try {
        m_macroTrigger.TriggerPagerMacro(id);
    } catch (const std::exception& e) {
        debugLine(
            QStringLiteral("Macro %1 not fired: %2").arg(id).arg(QString::fromUtf8(e.what())));
    }
}

bool PagingEngine::removeCall(qint64 callId) {
    const bool removed = m_queue.RemoveCall(callId);
    emit tilesChanged();
    return removed;
}

QDateTime PagingEngine::now() const {
    return m_devices.clock.now();
}

qint64 PagingEngine::elapsedMs() const {
    return m_devices.clock.elapsedMs();
}

void PagingEngine::sendToPagerUnit(const QString& capCode, const QString& pageText,
                                   const QString& groupName, const clsQueue::Entry& page) {
    m_pagerUnit.SendToPagerUnit(capCode, pageText, groupName, page);
}

void PagingEngine::withdrawPages(qint64 callId, const QString& reason) {
    m_pagerUnit.WithdrawPages(callId, reason);
}

void PagingEngine::playCallSound() {
    m_devices.sound.play();
}

void PagingEngine::triggerCallPointMacros(qint32 callPointNumber, qint16 activateOn) {
    m_macroTrigger.triggerCallPointMacros(callPointNumber, activateOn);
}

void PagingEngine::debugLine(const QString& text) const {
    if (m_devices.debug)
        m_devices.debug(text);
}
