// A day of a very busy home on the manual clock: a call every 30 seconds on average, cancelled
// after 1 to 20 minutes, one in ten left for the watchdog.
#include "DbValue.h"
#include "EngineFixture.h"
#include "ProcessMemory.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <random>

namespace {

constexpr qint64 Day = 24 * 3600;
constexpr int WatchdogMinutes = 30;
constexpr int Spacing = 2;

struct Group {
    qint32 interval;
    qint32 maximumRepage;
    QString pagerUser;
};

struct Call {
    QString number;
    qint64 start = 0;
    qint64 cancel = -1; // -1: left for the watchdog
};

class ManualClockSoak : public EngineFixture {
protected:
    qint64 engineBytes();
    void SetUp() override {
        // This day is about the schedule and the memory; surviving a crash is the kill test's.
        // Without a flush per commit the day runs in minutes.
        database.execute("PRAGMA synchronous = OFF");
        setSetting("WatchdogEnabled", 1);
        setSetting("WatchdogMinuteValue", WatchdogMinutes);
        setSetting("DefaultWaitSecondsBetweenPages", Spacing);
        const qint32 day = addGroup("Day", m_groups[0].interval, m_groups[0].maximumRepage);
        const qint32 night = addGroup("Night", m_groups[1].interval, m_groups[1].maximumRepage);
        addPager(1, m_groups[0].pagerUser, "1001", day);
        addPager(2, "Away", "1002", day, false);
        addPager(3, m_groups[1].pagerUser, "1003", night);
        for (int n = 1; n <= CallPoints; ++n) {
            const qint32 id = addCallPoint(QString::asprintf("%04d", n), QString("Room %1").arg(n));
            link(id, day);
            link(id, night);
        }
        startEngine();
    }

    // The script of the day: start times drawn with exponential gaps, no call point called
    // again until ten seconds after its last call has closed.
    std::vector<Call> script() {
        std::mt19937 random(17);
        std::exponential_distribution<double> gap(1.0 / 30.0);
        std::uniform_int_distribution<int> length(60, 1200);
        std::uniform_int_distribution<int> pick(1, CallPoints);
        std::bernoulli_distribution forgotten(0.1);
        std::map<int, qint64> freeFrom;
        std::vector<Call> calls;
        for (double at = 1 + gap(random); at < Day; at += gap(random)) {
            Call call;
            call.start = qint64(at);
            int number = pick(random);
            while (freeFrom[number] > call.start)
                number = number % CallPoints + 1;
            call.number = QString::asprintf("%04d", number);
            const bool cancelled = !forgotten(random);
            call.cancel = cancelled ? call.start + length(random) : -1;
            freeFrom[number] =
                (cancelled ? call.cancel : call.start + WatchdogMinutes * 60 + 1) + 10;
            calls.push_back(call);
        }
        return calls;
    }

    // Takes the commands that reached the pager line at this second out of the fake line, keeping
    // only when each page to each pager for each room went out, so the test's own records stay
    // small beside the engine's memory.
    void recordSent() {
        static const QRegularExpression page(R"(^CA(\d+) 3 Paging \w+: Go to Room (\d+) )");
        for (const QByteArray& command : std::as_const(pagerLine.writes)) {
            const QRegularExpressionMatch match = page.match(QString::fromLatin1(command));
            if (match.hasMatch())
                m_sent.push_back({match.captured(1).toInt(), match.captured(2).toInt(),
                                  Start.secsTo(clock.now())});
            m_disabledPagerPaged |= command.startsWith("CA1002 ");
        }
        pagerLine.writes.clear();
    }

    static constexpr int CallPoints = 300;
    const Group m_groups[2] = {{120, 6, "Anna"}, {300, 2, "Ben"}};
    // Every page as it left (cap code, room, second), in room reserved before the day starts so
    // that the test's own records do not count as the engine's memory.
    struct Sent {
        int capCode;
        int room;
        qint64 second;
    };
    std::vector<Sent> m_sent;
    std::map<std::pair<int, int>, std::vector<qint64>> m_sentTimes;
    bool m_disabledPagerPaged = false;
};

// The program's memory without SQLite's page cache, which fills up to its fixed limit as the log
// grows and says nothing about what the engine keeps.
qint64 ManualClockSoak::engineBytes() {
    database.execute("PRAGMA shrink_memory");
    return residentBytes();
}

TEST_F(ManualClockSoak, ADayOfCallsIsPagedOnScheduleLoggedClosedAndHeldInFlatMemory) {
    const std::vector<Call> calls = script();
    std::multimap<qint64, QByteArray> codes;
    for (const Call& call : calls) {
        codes.emplace(call.start, "NN" + call.number.toLatin1() + "\r");
        if (call.cancel >= 0)
            codes.emplace(call.cancel, "NC" + call.number.toLatin1() + "\r");
    }

    m_sent.reserve(200000);
    qint64 memoryAfterFirstHour = 0;
    const qint64 end = Day + WatchdogMinutes * 60 + 60;
    for (qint64 second = 1; second <= end; ++second) {
        clock.advance(1);
        QByteArray arriving;
        for (auto [at, last] = codes.equal_range(second); at != last; ++at)
            arriving += at->second;
        if (!arriving.isEmpty()) {
            dsdLine.feed(arriving);
            engine->scan();
        }
        engine->tick();
        recordSent();
        if (second % 3600 == 0) {
            for (const QString& line : std::as_const(debugLines))
                ASSERT_FALSE(line.contains("not logged") || line.contains("failed"))
                    << line.toStdString();
            debugLines.clear();
        }
        if (second == 3600)
            memoryAfterFirstHour = engineBytes();
    }
    debugLines.clear();
    const qint64 memoryAtEnd = engineBytes();
    for (const Sent& sent : m_sent)
        m_sentTimes[{sent.capCode, sent.room}].push_back(sent.second);
    RecordProperty("Calls", int(calls.size()));
    RecordProperty("MemoryAfterFirstHourKiB",
                   QString::number(memoryAfterFirstHour / 1024).toStdString());
    RecordProperty("MemoryAtEndKiB", QString::number(memoryAtEnd / 1024).toStdString());
    EXPECT_LE(memoryAtEnd, memoryAfterFirstHour + memoryAfterFirstHour / 10)
        << "after the first hour " << memoryAfterFirstHour << " bytes, at the end " << memoryAtEnd;

    // Every call is logged once, and closed when it was cancelled or when the watchdog saw it.
    QSqlQuery rows(database.db());
    rows.exec("SELECT TransID, CallPointCode, CallStart, CallEnd FROM CallTransactions "
              "ORDER BY TransID");
    std::vector<qint32> transIds;
    for (const Call& call : calls) {
        ASSERT_TRUE(rows.next()) << "call at " << call.start << " not logged";
        EXPECT_EQ(rows.value(1).toString(), call.number) << call.start;
        EXPECT_EQ(Start.secsTo(DbValue::toDateTime(rows.value(2))), call.start);
        const qint64 closed =
            call.cancel >= 0 ? call.cancel : call.start + WatchdogMinutes * 60 + 1;
        EXPECT_EQ(Start.secsTo(DbValue::toDateTime(rows.value(3))), closed)
            << "call " << call.number.toStdString() << " at " << call.start;
        transIds.push_back(rows.value(0).toInt());
    }
    EXPECT_FALSE(rows.next()) << "more calls logged than made";
    rows.finish();

    // Each group is paged at the call's start and every interval after, up to its limit, while
    // the call is open; the disabled pager never.
    std::map<std::pair<qint32, QString>, std::vector<qint64>> logged;
    QSqlQuery pages(database.db());
    pages.exec("SELECT TransactionID, PagerUser, DateTimePageSent FROM CallTransactionPagers "
               "ORDER BY ID");
    while (pages.next())
        logged[{pages.value(0).toInt(), pages.value(1).toString()}].push_back(
            Start.secsTo(DbValue::toDateTime(pages.value(2))));
    pages.finish();
    for (size_t c = 0; c < calls.size(); ++c) {
        const Call& call = calls[c];
        const qint64 closed =
            call.cancel >= 0 ? call.cancel : call.start + WatchdogMinutes * 60 + 1;
        for (const Group& group : m_groups) {
            std::vector<qint64> expected;
            for (qint32 k = 0; k <= group.maximumRepage; ++k) {
                const qint64 due = call.start + qint64(k) * group.interval;
                // A cancel arrives before the second's tick; the watchdog closes after it.
                if (call.cancel >= 0 ? due < closed : due <= closed)
                    expected.push_back(due);
            }
            EXPECT_EQ((logged[{transIds[c], group.pagerUser}]), expected)
                << "call " << call.number.toStdString() << " at " << call.start << " to "
                << group.pagerUser.toStdString();
        }
        EXPECT_TRUE((logged[{transIds[c], QString("Away")}].empty()));
    }

    // First pages go ahead of everything else, and among them each new call reaches someone
    // before older calls spread to their other pagers: a call's first page to its first pager
    // leaves no later than the spacing after it was queued or after the previous call's; every
    // pager of the call gets its first page.
    EXPECT_FALSE(m_disabledPagerPaged) << "a page to the disabled pager";
    qint64 previousFirst = 0;
    for (const Call& call : calls) {
        qint64 earliest = -1;
        for (const int capCode : {1001, 1003}) {
            const std::vector<qint64>& times = m_sentTimes[{capCode, call.number.toInt()}];
            const auto first = std::lower_bound(times.begin(), times.end(), call.start);
            ASSERT_NE(first, times.end()) << "first page of " << call.number.toStdString() << " at "
                                          << call.start << " to " << capCode << " never sent";
            earliest = earliest < 0 ? *first : std::min(earliest, *first);
        }
        EXPECT_LE(earliest, std::max(call.start, previousFirst) + Spacing)
            << "first page of " << call.number.toStdString() << " at " << call.start;
        previousFirst = std::max(previousFirst, earliest);
    }
}

} // namespace
