#include "PageTile.h"

#include <algorithm>

const QString PageTile::NoActivePagerGroups = QStringLiteral("No Active Pager Groups");

void PageTile::setLastPagedDateTime(const QDateTime& value) {
    m_lastPaged = value;
    m_lastPagedLine = "Group last paged " + value.toString("h:mm AP");
}

void PageTile::UpdateRunningTime(qint64 secondsSinceStart) {
    if (m_datePageClosed.isValid()) {
        m_runningTimeLine = QStringLiteral("Cancelled");
        return;
    }
    const qint64 seconds = std::max<qint64>(secondsSinceStart + 1, 0);
    m_runningTimeLine = QStringLiteral("Call length %1:%2")
                            .arg(seconds / 60)
                            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (m_resumed)
        m_runningTimeLine += QStringLiteral(", resumed after a restart");
}

bool PageTile::AddSentToPagers(const QString& groupName) {
    const QString key = groupName.toCaseFolded();
    if (m_groupsSentTo.contains(key))
        return false;
    m_groupsSentTo.insert(key);
    return true;
}
