#pragma once

#include "CallLogWatch.h"
#include "CallPointDirectory.h"
#include "ClockStepWatch.h"
#include "DebugSink.h"
#include "LateTimerWatch.h"
#include "LineWatch.h"
#include "NobodyReachableAlarm.h"
#include "OpenCallsAcrossRestore.h"
#include "PageTileList.h"
#include "PagerMacroTrigger.h"
#include "PagerQueueHost.h"
#include "PagerUnitLink.h"
#include "QueueTick.h"
#include "clsCallpoints.h"
#include "clsPagerGroups.h"
#include "clsPagerMacro.h"
#include "clsPagerQueue.h"
#include "clsPagers.h"
#include "clsResidents.h"
#include "clsSettings.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <optional>

class AlertSound;
class Clock;
class EngineReporter;
class Pause;
class SerialLine;

// The running paging system, as the main window owns it for the whole run: the shared
// collections, the pager queue, the pager unit link with its FIFO, the macros, the tiles, both
// serial lines and the two one-second timers. The windowed program and the headless host run
// this same object; tests drive scan() and tick() on a manual clock.
class PagingEngine : public QObject, private PagerQueueHost {
    Q_OBJECT
public:
    struct Devices {
        const Clock& clock;
        SerialLine& dsdLine;
        SerialLine& pagerLine;
        AlertSound& sound;
        Pause& pause;
        EngineReporter& reporter;
        DebugSink debug;
    };

    PagingEngine(const QSqlDatabase& db, Devices devices, QObject* parent = nullptr);
    ~PagingEngine() override;

    // Creates and loads the shared objects in the main window's order, raises again the calls
    // that were open when the program last stopped, opens the incoming and the outgoing port,
    // and starts the scan and queue timers.
    void start();
    // Stops both timers; the ports stay as they are.
    void stop();
    bool isRunning() const { return m_scanTimer.isActive(); }

    // One scan of the incoming port and one tick of the queue, as the timers run them.
    void scan();
    void tick();

    bool TestAndOpenIncomingPort();
    bool TestAndOpenOutgoingPort();
    // "DSD line: open", "Pager line: not connected since 14:02:11".
    QString dsdLineState() const { return m_dsdWatch.stateText(); }
    QString pagerLineState() const { return m_pagerWatch.stateText(); }
    // "Call log: written", "Call log: not written since 14:02:11 - the disk is full".
    QString callLogState() const { return m_logWatch.stateText(); }
    bool dsdLineOpen() const { return m_dsdWatch.isOpen(); }
    bool pagerLineOpen() const { return m_pagerWatch.isOpen(); }
    bool callLogWritten() const { return m_logWatch.isWritten(); }
    // Seconds since the last code came in on the incoming line; -1 when none has come yet.
    qint64 secondsSinceLastCode() const;
    QDateTime wallTime() const { return now(); }
    void TriggerPagerMacro(qint32 id);

    // The banner of calls that reach nobody, and a click on it: the alarm sound stops, the banner
    // stays until its cause is gone.
    const AlarmBanner& alarmBanner() const { return m_alarm.banner(); }
    void acknowledgeAlarm();

    // A call closed by hand (a tile's Delete key, the queue view): that very call, by its ID,
    // when it is still open; its cancellation is paged.
    bool removeCall(qint64 callId);

    // A restore of the database. suspendForRestore stops the timers, withdraws the open calls'
    // waiting pages and returns their log rows (TransID); nothing else is written, so after a
    // restore that fails (replaced false) the calls go on, paged again from their first page. After
    // a replacement, resumeAfterRestore reloads every shared object from the database now in place,
    // pages the open calls and custom pages again from it (whatever its settings say of unnamed
    // call points: they were being paged), each writing on to its own row there or to a new one,
    // closes the rows the backup left open, and starts the timers. The ports stay open throughout.
    QList<qint32> suspendForRestore();
    void resumeAfterRestore(bool replaced);

    // Reloads after the screens have saved: the call points and residents (each also renews the
    // names the tick pages with), the settings, the macros.
    void loadCallPoints();
    void loadResidents();
    void reloadSettings();
    void reloadMacros();

    PageTileList& tiles() { return m_tiles; }
    const PageTileList& tiles() const { return m_tiles; }
    clsPagerQueue& queue() { return m_queue; }
    const clsQueue& pageFIFO() const { return m_pagerUnit.PageFIFO(); }
    PagerUnitLink& pagerUnit() { return m_pagerUnit; }
    const PagerUnitLink& pagerUnit() const { return m_pagerUnit; }
    clsSettings& settings() { return m_settings; }
    clsPagerMacro& macros() { return m_macros; }
    clsCallpoints& callPoints() { return m_callPoints; }
    clsResidents& residents() { return m_residents; }

signals:
    // After every tick and every change of a call by hand: the tiles may look different.
    void tilesChanged();
    // After the settings were read again.
    void settingsReloaded();
    // A serial line opened or went down; the text is its new state.
    void lineStateChanged(const QString& state);
    // The call log could no longer be written, or is written again; the text is its new state.
    void callLogStateChanged(const QString& state);
    // The "Page Sent" sign shows while a pager-unit macro waits its second.
    void pageSentSign(bool visible);
    // The banner went up, changed, was acknowledged or came down.
    void alarmBannerChanged(const AlarmBanner& banner);

private:
    QDateTime now() const override;
    qint64 elapsedMs() const override;
    const CallPointDirectory& callPointDirectory() const override { return m_directory; }
    void sendToPagerUnit(const QString& capCode, const QString& pageText, const QString& groupName,
                         const clsQueue::Entry& page) override;
    void withdrawPages(qint64 callId, const QString& reason) override;
    void playCallSound() override;
    void triggerCallPointMacros(qint32 callPointNumber, qint16 activateOn) override;

    void debugLine(const QString& text) const;
    // The shared objects, created and loaded in the main window's order.
    void loadSharedObjects();
    void choosePagerProtocol();
    void watchLine(SerialLine& line, LineWatch& watch);
    void rebuildDirectory();
    // The calls whose log rows a crash, a kill or a stop left open, raised again.
    void resumeOpenCalls();
    void startTimers();
    void updateAlarm();
    template <class Load> void loadLogged(const char* what, Load load);
    // The open calls paged again from their first page; after a replacement, on their rows of
    // the database now in place.
    void carryOpenCallsOver(bool replaced);

    QSqlDatabase m_db;
    Devices m_devices;
    CallLogWatch m_logWatch;
    PagerUnitLink m_pagerUnit;
    clsPagerGroups m_pagerGroups;
    clsPagers m_pagers;
    clsResidents m_residents;
    clsPagerQueue m_queue;
    clsCallpoints m_callPoints;
    clsSettings m_settings;
    clsPagerMacro m_macros;
    PagerMacroTrigger m_macroTrigger;
    CallPointDirectory m_directory;
    PageTileList m_tiles;
    QueueTick m_tick;
    NobodyReachableAlarm m_alarm;
    LineWatch m_dsdWatch;
    LineWatch m_pagerWatch;
    OpenCallsAcrossRestore m_restoredCalls;
    QTimer m_scanTimer;
    QTimer m_queueTimer;
    LateTimerWatch m_scanLate;
    LateTimerWatch m_tickLate;
    ClockStepWatch m_clockSteps;
    // The elapsed time of the last code; none until one comes.
    std::optional<qint64> m_lastCodeMs;
};
