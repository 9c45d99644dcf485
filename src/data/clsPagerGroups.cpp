#include "clsPagerGroups.h"

#include "Database.h"
#include "DatabaseError.h"
#include "SqlTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
qint64 linkKey(qint32 callPointId, qint32 pagerGroupId) {
    return (qint64(callPointId) << 32) | quint32(pagerGroupId);
}
} // namespace

int clsPagerGroups::Load(bool enabledOnly) {
    openRecordSet(enabledOnly ? "SELECT * FROM PagerGroup WHERE Enabled = 1"
                              : "SELECT * FROM PagerGroup",
                  {}, "PagerGroup");
    return Count();
}

clsPagerGroup& clsPagerGroups::ItemsByID(qint32 id) {
    return Items(IndexOfPagerGroupID(id));
}

int clsPagerGroups::IndexOfPagerGroupID(qint32 id) {
    return indexOfValue("ID", id);
}

int clsPagerGroups::IndexOfPagerGroup(const QString& name) {
    return indexOfValue("Name", name);
}

qint32 clsPagerGroups::Add(const QString& name) {
    addNowOrDiscard([&](clsPagerGroup& group) {
        group.setName(name);
        group.setEnabled(false);
        group.setFollowsSchedule(false);
        group.setScheduledStartTime(QTime(0, 0));
        group.setScheduledEndTime(QTime(0, 0));
    });
    return SelectedItem().ID();
}

bool clsPagerGroups::Remove(qint32 id) {
    // With its links, in one step: a link to a group that is gone pages nobody, yet would hide
    // its call point from the list of those without a group.
    SqlTransaction removal(connection());
    Database::execute(connection(), "DELETE FROM CallPointsPagerGroups WHERE PagerGroupId = ?",
                      {id});
    Database::execute(connection(), "DELETE FROM PagerGroup WHERE ID = ?", {id});
    removal.commit();
    Load(false);
    return true;
}

void clsPagerGroups::Save() {
    saveBatch();
}

bool clsPagerGroups::CallPointBelongsToPagerGroup(qint32 callPointId, qint32 pagerGroupId) const {
    return !Database::scalar(connection(),
                             "SELECT 1 FROM CallPointsPagerGroups "
                             "WHERE CallPointId = ? AND PagerGroupId = ?",
                             {callPointId, pagerGroupId})
                .isNull();
}

void clsPagerGroups::LoadLinks() {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.exec("SELECT CallPointId, PagerGroupId FROM CallPointsPagerGroups"))
        throw DatabaseError("The pager-group links could not be read: " + query.lastError().text());
    QSet<qint64> links;
    QSet<qint32> linkedCallPoints;
    while (query.next()) {
        links.insert(linkKey(query.value(0).toInt(), query.value(1).toInt()));
        linkedCallPoints.insert(query.value(0).toInt());
    }
    query.finish();
    m_links = std::move(links);
    m_linkedCallPoints = std::move(linkedCallPoints);
}

bool clsPagerGroups::LinkLoaded(qint32 callPointId, qint32 pagerGroupId) const {
    return m_links.contains(linkKey(callPointId, pagerGroupId));
}
