#include "QueueTick.h"

#include "AlertSound.h"
#include "CallPointDirectory.h"
#include "Clock.h"
#include "FormatMessage.h"
#include "PageTileList.h"
#include "PagerUnitLink.h"
#include "SqlTransaction.h"
#include "WatchdogSetting.h"
#include "clsPagerGroups.h"
#include "clsPagerQueue.h"
#include "clsPagers.h"
#include "clsSettings.h"

#include <QSet>

#include <exception>
#include <optional>

namespace {

constexpr int ClosedTileSeconds = 5;
constexpr qint32 CustomPageLifetimeSeconds = 15;

QString errorText(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

} // namespace

void QueueTick::run() {
    m_now = m_parts.clock.now();
    m_nowMs = m_parts.clock.elapsedMs();
    m_workstationTemplate = m_parts.settings.SelectedItem().MessageWorkstation();
    m_pagerTemplate = m_parts.settings.SelectedItem().MessagePager();
    reloadGroupsAndPagers();
    m_parts.tiles.CompactPageTiles();

    // The log rows of this tick go to the disk in one transaction, committed before the send step
    // below can let any of this tick's commands out: a page that reached a pager is logged.
    std::optional<SqlTransaction> batch;
    try {
        batch.emplace(m_parts.db);
        if (m_parts.logWatch)
            m_parts.logWatch->beginBatch();
    } catch (const std::exception& e) {
        debugLine(QStringLiteral("The log rows of this tick are written one by one: %1")
                      .arg(errorText(e)));
    }
    pageCalls();
    const clsSettingsItem& settings = m_parts.settings.SelectedItem();
    m_parts.queue.RemovePermanently(settings.WatchdogMinuteValue(), watchdogSwitchedOn(settings),
                                    CustomPageLifetimeSeconds);
    releaseTilesOfDroppedCalls();
    if (batch) {
        try {
            batch->commit();
            if (m_parts.logWatch)
                m_parts.logWatch->endBatch(true);
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("The log rows of this tick could not be written: %1")
                          .arg(errorText(e)));
            if (m_parts.logWatch)
                m_parts.logWatch->endBatch(false, errorText(e));
        }
    }
    m_parts.pagerUnit.SendNextQueuedPage(settings.UsePagerHandshake(),
                                         settings.SecondsBetweenPagerPages());
}

void QueueTick::pageCalls() {
    clsPagerQueue& queue = m_parts.queue;
    const int count = queue.Count();
    for (int position = 1; position <= count; ++position) {
        clsPagerQueueItem& item = queue.Item(position);
        try {
            PageTile& tile = m_parts.tiles.Item(
                m_parts.tiles.GetPageTile(QString::number(item.CallPointNumber())));
            // One look-up serves the tile and every group's page of this call.
            const CallPointDirectory::Entry& callPoint =
                m_parts.callPoints.find(item.CallPointNumber());
            refreshTile(item, callPoint, tile);
            for (const Group& group : std::as_const(m_groups)) {
                const PagingDue::Result due = isDue(item, group, callPoint.id);
                if (due == PagingDue::Result::NotDue)
                    continue;
                // The group's count, its line on the tile and "Group last paged" move only when
                // a page of it is queued.
                const QList<const Pager*> pagers = pagersToPage(item, group);
                if (!pagers.isEmpty())
                    page(item, group, callPoint, tile, pagers,
                         due == PagingDue::Result::Escalation);
            }
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("Call %1 skipped in this tick: %2")
                          .arg(item.CallPointNumber())
                          .arg(errorText(e)));
        }
    }
}

// The groups and pagers are read once per tick into plain values, with the links, so that the
// item loop asks the database nothing. A group whose row cannot be read is left out of this tick.
void QueueTick::reloadGroupsAndPagers() {
    m_groups.clear();
    m_pagersByGroup.clear();
    clsPagerGroups& groups = m_parts.pagerGroups;
    clsPagers& pagers = m_parts.pagers;
    try {
        groups.Load(true);
        pagers.Load(-1, true);
        // With no call waiting nobody reads the links; most ticks of a quiet home skip them.
        if (m_parts.queue.Count() > 0)
            groups.LoadLinks();
    } catch (const std::exception& e) {
        debugLine(
            QStringLiteral("Pager groups and pagers not reloaded, nobody paged in this tick: %1")
                .arg(errorText(e)));
        groups.Clear();
        pagers.Clear();
        return;
    }
    const QTime timeOfDay = m_now.time();
    for (int i = 0; i < groups.Count(); ++i) {
        try {
            const clsPagerGroup& group = groups.Items(i);
            m_groups.append({group.ID(), group.Name(), group.PageInterval(),
                             group.MaximumRepageNumber(), group.Active(timeOfDay),
                             group.EscalateAfterMinutes()});
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("A pager group skipped in this tick: %1").arg(errorText(e)));
        }
    }
    for (int i = 0; i < pagers.Count(); ++i) {
        try {
            const clsPager& pager = pagers.Items(i);
            m_pagersByGroup[pager.PagerGroupID()].append(
                {pager.Number(), pager.UserName(), pager.HasUserName(), pager.CapCode()});
        } catch (const std::exception& e) {
            debugLine(QStringLiteral("A pager skipped in this tick: %1").arg(errorText(e)));
        }
    }
}

// The drop reads the clock again after the tiles were refreshed, so a closed call's five seconds
// can end in between: its tile, left showing "Cancelled" with no call behind it, is freed here.
void QueueTick::releaseTilesOfDroppedCalls() {
    QSet<QString> queued;
    for (int position = 1; position <= m_parts.queue.Count(); ++position)
        queued.insert(QString::number(m_parts.queue.Item(position).CallPointNumber()));
    for (int index = 0; index < m_parts.tiles.Count(); ++index) {
        PageTile& tile = m_parts.tiles.Item(index);
        if (!tile.CallPointNumber().isEmpty() && !queued.contains(tile.CallPointNumber())) {
            tile.setCallPointNumber(QString());
            tile.setVisible(false);
        }
    }
}

void QueueTick::refreshTile(clsPagerQueueItem& item, const CallPointDirectory::Entry& callPoint,
                            PageTile& tile) {
    const QString numberText = QString::number(item.CallPointNumber());
    tile.setCallPointNumber(numberText);
    tile.setCallId(item.CallId());
    tile.setResumed(item.Resumed());
    tile.setMessage(item.IsCustomPage()
                        ? item.OverridePagerMessage()
                        : FormatMessage(m_workstationTemplate, numberText, callPoint.displayName,
                                        callPoint.residentFirstname, callPoint.residentSurname));
    tile.setSubMessage(item.SubMessage().isEmpty() ? PageTile::NoActivePagerGroups
                                                   : item.SubMessage());
    tile.setDatePageClosed(item.DatePageClosed());
    tile.UpdateRunningTime(item.AgeMs(m_nowMs) / 1000);
    tile.setVisible(true);
    if (item.Closed()) {
        if (item.ClosedForMs(m_nowMs) < ClosedTileSeconds * 1000) {
            tile.setBackColor(PageTileColor::Closed);
        } else {
            tile.setCallPointNumber(QString());
            tile.setCallId(0);
            tile.setVisible(false);
        }
    } else {
        tile.setBackColor(tile.Selected() ? PageTileColor::Selected
                                          : PageTileColor::InfoBackground);
    }
}

PagingDue::Result QueueTick::isDue(clsPagerQueueItem& item, const Group& group,
                                   qint32 callPointID) const {
    if (item.Closed())
        return PagingDue::Result::NotDue;
    const bool eligible =
        item.IsCustomPage() ? group.id == item.OverridePagerGroupID()
                            : group.active && m_parts.pagerGroups.LinkLoaded(callPointID, group.id);
    return PagingDue::check(item, {group.id, group.pageInterval, group.escalateAfterMinutes},
                            eligible, m_nowMs);
}

// The group's pagers that get this page: each until it has had the group's limit of pages of the
// call, except one whose earlier page of the call still waits (a second behind it would say
// nothing new), and that skip does not count against its limit.
QList<const QueueTick::Pager*> QueueTick::pagersToPage(const clsPagerQueueItem& item,
                                                       const Group& group) const {
    QList<const Pager*> due;
    const auto pagers = m_pagersByGroup.constFind(group.id);
    if (pagers == m_pagersByGroup.cend())
        return due;
    for (const Pager& pager : *pagers) {
        if (item.PagesTo(group.id, pager.capCode) <= group.maximumRepageNumber &&
            !m_parts.pagerUnit.HasWaitingPage(item.CallId(), pager.capCode))
            due.append(&pager);
    }
    return due;
}

void QueueTick::page(clsPagerQueueItem& item, const Group& group,
                     const CallPointDirectory::Entry& callPoint, PageTile& tile,
                     const QList<const Pager*>& due, bool escalation) {
    const bool escalates = escalation && item.NumberOfTimesPaged(group.id) == 0;
    item.incrementNumberOfTimesPaged(group.id);

    QString subMessage = tile.SubMessage();
    if (subMessage.trimmed().compare(PageTile::NoActivePagerGroups, Qt::CaseInsensitive) == 0)
        subMessage.clear();
    if (!subMessage.trimmed().isEmpty())
        subMessage += QLatin1Char('\r');
    // Joined, not formatted, so that braces in a name stay as they are.
    if (escalates) {
        const qint64 open = PagingDue::openSeconds(item, m_nowMs);
        subMessage += QStringLiteral("Escalated to '") + group.name +
                      QStringLiteral("' after %1:%2: ")
                          .arg(open / 60)
                          .arg(open % 60, 2, 10, QLatin1Char('0'));
    } else {
        subMessage += QStringLiteral("Paged group '") + group.name + QStringLiteral("': ");
    }
    tile.setSubMessage(subMessage);
    tile.setLastPagedDateTime(m_now);

    MessageFields fields{QString::number(item.CallPointNumber()),
                         callPoint.displayName,
                         group.name,
                         {},
                         {},
                         QString::number(item.NumberOfTimesPaged(group.id)),
                         callPoint.residentFirstname,
                         callPoint.residentSurname};
    for (const Pager* pager : due) {
        // A pager's first page of the call goes ahead of every repeat.
        clsQueue::Entry page;
        page.kind = item.PagesTo(group.id, pager->capCode) == 0 ? clsQueue::Kind::First
                                                                : clsQueue::Kind::Repeat;
        item.countPageTo(group.id, pager->capCode);
        page.callId = item.CallId();
        page.callPointNumber = item.CallPointNumber();
        page.reached = static_cast<qint32>(item.PagersReached().size());
        page.logRowId = m_parts.queue.logTransactionPager(
            item.TransactionID(), pager->number, group.name, m_now, pager->userName, escalation);
        fields.pagerUser = pager->userName;
        fields.pagerNumber = QString::number(pager->number);
        const QString text = item.IsCustomPage() ? item.OverridePagerMessage()
                                                 : FormatPagerMessage(m_pagerTemplate, fields);
        tile.setSubMessage(tile.SubMessage() +
                           (pager->hasUserName
                                ? pager->userName
                                : QLatin1Char('#') + QString::number(pager->number)) +
                           QStringLiteral(", "));
        item.setSubMessage(tile.SubMessage());
        tile.setBackColor(PageTileColor::PageSent);
        m_parts.pagerUnit.SendToPagerUnit(pager->capCode, text, group.name, page);
        item.incrementPagersPaged();
    }
    if (tile.SubMessage().endsWith(QStringLiteral(", "))) {
        tile.setSubMessage(tile.SubMessage().chopped(2));
        item.setSubMessage(tile.SubMessage());
    }
    // The call has waited too long: whoever is at the desk hears it again, unless the home has
    // the call sound switched off.
    if (escalates && m_parts.sound && m_parts.settings.SelectedItem().PlayNormalSound() != 0)
        m_parts.sound->play();
}

void QueueTick::debugLine(const QString& text) const {
    if (m_parts.debug)
        m_parts.debug(text);
}
