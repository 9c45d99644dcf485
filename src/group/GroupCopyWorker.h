#pragma once

#include "GroupCopier.h"
#include "GroupCopyMark.h"
#include "GroupCopyStatus.h"
#include "GroupSettings.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

#include <optional>

// The copy's worker: lives on a thread of its own with its own two connections (the home's
// database read-only, the central one read-write) and copies at every interval. It never touches
// the engine; it reports by queued signals.
class GroupCopyWorker : public QObject {
    Q_OBJECT

public:
    GroupCopyWorker(QString homePath, GroupSettings settings, GroupCopyMark mark, int intervalMs);
    ~GroupCopyWorker() override;

public slots:
    // On the worker's thread: the first copy at once, then one every interval.
    void start();
    // On the worker's thread: closes the connections and ends the thread.
    void finish();
    void copyNow();

signals:
    // A batch is in the central database: the home may remember the new mark.
    void copied(const GroupCopyMark& mark);
    void statusFound(const GroupCopyStatus& status);

private:
    void closeCentral();

    QString m_homePath;
    GroupSettings m_settings;
    GroupCopyMark m_mark;
    QString m_homeConnection;
    QString m_centralConnection;
    QTimer m_timer;
    std::optional<GroupCopier> m_copier;
};
