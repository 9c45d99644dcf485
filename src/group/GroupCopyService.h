#pragma once

#include "GroupCopyStatus.h"
#include "GroupSettings.h"

#include <QObject>
#include <QPointer>
#include <QSqlDatabase>

#include <functional>

class GroupCopyWorker;
class QThread;

// Runs the copy of the home's call log to the care group's central database beside the engine,
// windowed or headless: starts, restarts or stops its worker thread as the settings say,
// remembers in the home's database how far the copy got, and keeps its state for the status bar,
// the headless output and the browser's metrics. Nothing here waits for the central database.
class GroupCopyService : public QObject {
    Q_OBJECT

public:
    static constexpr int IntervalMs = 3000;

    // home: the shared connection, used on this thread only. debug: one line per change of state.
    GroupCopyService(const QSqlDatabase& home, std::function<void(const QString&)> debug,
                     int intervalMs = IntervalMs);
    ~GroupCopyService() override;

    // Reads the settings row again and follows it. A home that has no identifier yet gets one.
    void reload();
    GroupCopyStatus status() const { return m_status; }

signals:
    void statusChanged(const GroupCopyStatus& status);

private:
    void configure(const GroupSettings& settings);
    void retire();
    void remember(const class GroupCopyMark& mark);
    void show(const GroupCopyStatus& status);

    QSqlDatabase m_home;
    std::function<void(const QString&)> m_debug;
    int m_intervalMs;
    GroupSettings m_settings;
    bool m_running = false;
    QPointer<GroupCopyWorker> m_worker;
    QPointer<QThread> m_thread;
    GroupCopyStatus m_status;
};
