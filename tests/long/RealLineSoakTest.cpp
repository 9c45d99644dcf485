// The whole program on pseudo-terminals for most of ten minutes at one call code a second, with
// noise, codes split across reads, repeated calls and cancels: no call lost, no page to a
// disabled pager, memory flat.
#include "Database.h"
#include "HeadlessProgram.h"
#include "ProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

constexpr int Beds = 30;
constexpr int SoakSeconds = 570;

// Anna pages every call; Carl in the same group has his pager switched off.
void createDatabase(const QString& path) {
    ProgramFolder::createDatabase(path, 20, 3, false);
    ProgramFolder::addBeds(path, Beds);
    const QString name = QUuid::createUuid().toString();
    {
        const QSqlDatabase db = Database::open(path, name);
        Database::execute(db, "INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, "
                              "Enabled) VALUES (9, 'Carl', '1003', 1, 0)");
    }
    QSqlDatabase::removeDatabase(name);
}

qint64 residentKiB(qint64 pid) {
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression rss(R"(VmRSS:\s+(\d+) kB)");
    return rss.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong();
}

struct Call {
    int bed;
    qint64 startMs;
};

TEST(RealLineSoak, EveryCallIsPagedNoDisabledPagerAndMemoryStaysFlat) {
    ProgramFolder folder;
    const QString path = folder.filePath("Devadod.mdb");
    createDatabase(path);
    HeadlessProgram velmora(folder);
    ASSERT_TRUE(velmora.start(path)) << velmora.output().toStdString();

    std::mt19937 random(5);
    std::uniform_real_distribution<double> action(0, 1);
    std::uniform_int_distribution<int> pickBed(1, Beds);
    std::map<int, qint64> active; // bed -> when its call started
    std::vector<Call> calls;
    QByteArray received;
    std::vector<std::pair<qint64, qsizetype>> arrivals; // when received grew to what size
    qint64 memoryAtTwoMinutes = 0;
    QElapsedTimer clock;
    clock.start();
    const auto collect = [&](int waitMs) {
        const QByteArray bytes = velmora.takePagerBytes(waitMs);
        if (!bytes.isEmpty()) {
            received += bytes;
            arrivals.emplace_back(clock.elapsed(), received.size());
        }
    };
    const auto code = [](const char* letters, int bed) {
        return QString::asprintf("%s%04d\r", letters, 200 + bed).toLatin1();
    };

    for (int second = 0; second < SoakSeconds; ++second) {
        const double roll = action(random);
        const int bed = pickBed(random);
        QByteArray bytes;
        // Cancels only after five seconds, so that every call's first page has gone out.
        const auto cancellable = [&] {
            for (const auto& [b, start] : active)
                if (clock.elapsed() - start > 5000)
                    return b;
            return 0;
        };
        if (roll < 0.35 && !active.count(bed)) {
            bytes = code("NN", bed);
            active[bed] = clock.elapsed();
            calls.push_back({bed, clock.elapsed()});
        } else if (roll < 0.7 && cancellable() != 0) {
            const int cancelled = cancellable();
            bytes = code("NC", cancelled);
            active.erase(cancelled);
        } else if (roll < 0.85) {
            bytes = "\x00Z#9" + code("XX", bed).left(3);
        } else if (!active.empty()) {
            bytes = code("NN", active.begin()->first);
        }
        if (!bytes.isEmpty() && action(random) < 0.25) {
            velmora.send(bytes.left(3));
            collect(600);
            velmora.send(bytes.mid(3));
        } else if (!bytes.isEmpty()) {
            velmora.send(bytes);
        }
        const qint64 next = qint64(second + 1) * 1000;
        while (clock.elapsed() < next)
            collect(int(next - clock.elapsed()));
        if (second == 120)
            memoryAtTwoMinutes = residentKiB(velmora.process().processId());
    }
    for (const auto& [bed, start] : active)
        velmora.send(code("NC", bed));
    const qint64 endMs = clock.elapsed();
    while (clock.elapsed() < endMs + 20000)
        collect(200);
    const qint64 memoryAtEnd = residentKiB(velmora.process().processId());
    velmora.output();
    ASSERT_TRUE(velmora.terminate()) << velmora.output().toStdString();

    RecordProperty("Calls", int(calls.size()));
    RecordProperty("PagesOnTheLine", int(received.count("CA")));
    RecordProperty("MemoryAtTwoMinutesKiB", QString::number(memoryAtTwoMinutes).toStdString());
    RecordProperty("MemoryAtEndKiB", QString::number(memoryAtEnd).toStdString());
    EXPECT_FALSE(received.contains("CA1003 ")) << "a page to the disabled pager";
    EXPECT_LE(memoryAtEnd, memoryAtTwoMinutes + memoryAtTwoMinutes / 10)
        << "after two minutes " << memoryAtTwoMinutes << " KiB, at the end " << memoryAtEnd;

    // Each call's first page reached the pager unit within a few seconds of the call.
    const auto receivedAt = [&](qsizetype offset) {
        return std::lower_bound(
                   arrivals.begin(), arrivals.end(), offset,
                   [](const auto& arrival, qsizetype at) { return arrival.second <= at; })
            ->first;
    };
    for (const Call& call : calls) {
        const QByteArray page =
            "CA1001 3 Paging Anna: Go to Bed " + QByteArray::number(call.bed) + " Patient";
        qsizetype at = received.indexOf(page);
        while (at >= 0 && receivedAt(at) < call.startMs)
            at = received.indexOf(page, at + 1);
        ASSERT_GE(at, 0) << "call at bed " << call.bed << " at " << call.startMs << " ms not paged";
        EXPECT_LT(receivedAt(at) - call.startMs, 10000)
            << "call at bed " << call.bed << " at " << call.startMs << " ms paged late";
    }

    // Every call is logged, once, and closed.
    const QString name = QUuid::createUuid().toString();
    {
        const QSqlDatabase db = Database::open(path, name);
        EXPECT_EQ(Database::scalar(db, "SELECT count(*) FROM CallTransactions").toInt(),
                  int(calls.size()));
        EXPECT_EQ(Database::scalar(db, "SELECT count(*) FROM CallTransactions WHERE CallEnd IS "
                                       "NULL")
                      .toInt(),
                  0);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace
