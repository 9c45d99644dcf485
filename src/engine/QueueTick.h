#pragma once

#include "CallPointDirectory.h"
#include "DebugSink.h"
#include "PagingDue.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class AlertSound;
class CallLogWatch;
class Clock;
class PageTile;
class PageTileList;
class PagerUnitLink;
class clsPagerGroups;
class clsPagerQueue;
class clsPagerQueueItem;
class clsPagers;
class clsSettings;

// One beat of the engine, once a second: reload the enabled groups and pagers, refresh each
// call's tile and page every group that is due, expire and drop old calls, and let the next page
// command out. A call or group that cannot be read is skipped for this tick with a debug line;
// the others go on, and so does the timer.
class QueueTick {
public:
    struct Parts {
        QSqlDatabase db;
        const Clock& clock;
        clsPagerQueue& queue;
        clsPagerGroups& pagerGroups;
        clsPagers& pagers;
        const CallPointDirectory& callPoints;
        clsSettings& settings;
        PageTileList& tiles;
        PagerUnitLink& pagerUnit;
        DebugSink debug;
        CallLogWatch* logWatch = nullptr;
        // The call sound, played again when a call escalates to a further group.
        AlertSound* sound = nullptr;
    };

    explicit QueueTick(Parts parts) : m_parts(std::move(parts)) {}

    void run();

private:
    struct Group {
        qint32 id;
        QString name;
        qint64 pageInterval;
        qint32 maximumRepageNumber;
        bool active;
        qint32 escalateAfterMinutes;
    };
    struct Pager {
        qint32 number;
        QString userName;
        bool hasUserName;
        QString capCode;
    };

    void pageCalls();
    void releaseTilesOfDroppedCalls();
    void reloadGroupsAndPagers();
    void refreshTile(clsPagerQueueItem& item, const CallPointDirectory::Entry& callPoint,
                     PageTile& tile);
    PagingDue::Result isDue(clsPagerQueueItem& item, const Group& group, qint32 callPointID) const;
    QList<const Pager*> pagersToPage(const clsPagerQueueItem& item, const Group& group) const;
    void page(clsPagerQueueItem& item, const Group& group,
              const CallPointDirectory::Entry& callPoint, PageTile& tile,
              const QList<const Pager*>& due, bool escalation);
    void debugLine(const QString& text) const;

    Parts m_parts;
    QDateTime m_now;
    qint64 m_nowMs = 0;
    QString m_workstationTemplate;
    QString m_pagerTemplate;
    QList<Group> m_groups;
    QHash<qint32, QList<Pager>> m_pagersByGroup;
};
