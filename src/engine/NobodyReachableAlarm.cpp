#include "NobodyReachableAlarm.h"

#include "AlertSound.h"
#include "CallPointDirectory.h"
#include "clsPagerGroups.h"
#include "clsPagerQueue.h"

NobodyReachableAlarm::NobodyReachableAlarm(AlertSound& sound, DebugSink debug)
    : m_sound(sound), m_debug(std::move(debug)) {}

QList<NobodyReachableAlarm::Call>
NobodyReachableAlarm::openCalls(const clsPagerQueue& queue, const CallPointDirectory& callPoints,
                                const clsPagerGroups& groups) {
    QList<Call> calls;
    for (int position = 1; position <= queue.Count(); ++position) {
        const clsPagerQueueItem& item = queue.Item(position);
        if (item.IsCustomPage() || item.Closed())
            continue;
        const CallPointDirectory::Entry& callPoint = callPoints.find(item.CallPointNumber());
        const QString name = callPoint.displayName.trimmed().isEmpty()
                                 ? QStringLiteral("Call point %1").arg(item.CallPointNumber())
                                 : callPoint.displayName;
        calls.append(
            {item.CallId(), name, item.PagersPaged(), groups.HasLinksLoaded(callPoint.id)});
    }
    return calls;
}

QString NobodyReachableAlarm::reasonFor(const Call& call, const PagerLine& pagerLine) {
    // Pages waiting in the FIFO reach nobody while the line is down, whoever they are for.
    if (!pagerLine.open)
        return pagerLine.downSince.isValid()
                   ? QStringLiteral("the pager line is down since ") +
                         pagerLine.downSince.toString(QStringLiteral("HH:mm"))
                   : QStringLiteral("the pager line is not connected");
    if (call.pagersPaged > 0)
        return {};
    if (!call.hasPagerGroup)
        return QStringLiteral("it has no pager group");
    return QStringLiteral("its pager groups are disabled, out of schedule or without enabled "
                          "pagers");
}

bool NobodyReachableAlarm::update(const QList<Call>& calls, const PagerLine& pagerLine,
                                  const QDateTime& now, qint64 elapsedMs) {
    QList<std::pair<const Call*, QString>> unreachable;
    QHash<qint64, qint64> unreachableSince;
    QSet<Cause> causes;
    for (const Call& call : calls) {
        const QString reason = reasonFor(call, pagerLine);
        if (reason.isEmpty())
            continue;
        const qint64 since = m_unreachableSince.value(call.callId, elapsedMs);
        unreachableSince.insert(call.callId, since);
        if (elapsedMs - since < RaiseAfterMs)
            continue;
        unreachable.append({&call, reason});
        causes.insert({call.callId, reason});
    }
    m_unreachableSince = std::move(unreachableSince);

    if (unreachable.isEmpty()) {
        m_causes.clear();
        if (!m_banner.raised)
            return false;
        debugLine(QStringLiteral("Alarm ended: ") + m_banner.text);
        m_banner = AlarmBanner();
        return true;
    }

    AlarmBanner next = m_banner;
    const auto& [first, reason] = unreachable.front();
    next.raised = true;
    next.reason = reason;
    next.text = first->name + QStringLiteral(" is calling and no pager can be reached: ") + reason;
    if (unreachable.size() > 1)
        next.text += QStringLiteral(" (and %1 more)").arg(unreachable.size() - 1);
    if (!m_banner.raised)
        next.since = now;
    // A call or a cause that the person at the desk has not seen yet sounds again.
    const bool fresh = !m_banner.raised || !m_causes.contains(causes);
    m_causes = std::move(causes);
    if (fresh) {
        next.acknowledged = false;
        debugLine(QStringLiteral("Alarm raised: ") + next.text);
    }
    if (fresh || (!next.acknowledged && elapsedMs - m_lastSoundMs >= RepeatSoundMs)) {
        m_sound.play();
        m_lastSoundMs = elapsedMs;
    }
    const bool changed = !(next == m_banner);
    m_banner = std::move(next);
    return changed;
}

bool NobodyReachableAlarm::acknowledge() {
    if (!m_banner.raised || m_banner.acknowledged)
        return false;
    m_banner.acknowledged = true;
    debugLine(QStringLiteral("Alarm acknowledged: ") + m_banner.text);
    return true;
}

void NobodyReachableAlarm::debugLine(const QString& text) const {
    if (m_debug)
        m_debug(text);
}
