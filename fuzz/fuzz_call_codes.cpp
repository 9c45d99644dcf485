// Whatever the nurse-call line delivers, in pieces of any size, with the queue and the call log
// behind it; the pager unit, the sound and the macros are a fake that only counts.
#include "CallPointDirectory.h"
#include "Database.h"
#include "FuzzDatabase.h"
#include "PagerQueueHost.h"
#include "clsCallpoints.h"
#include "clsPagerGroups.h"
#include "clsPagerQueue.h"
#include "clsPagers.h"
#include "clsResidents.h"

#include <cstdint>
#include <cstdlib>

namespace {

class CountingHost : public PagerQueueHost {
public:
    explicit CountingHost(const QSqlDatabase& db) {
        // Call points 0001 to 0009, the odd ones linked to a group of two pagers.
        Database::execute(db, "INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                              "Enabled, IsScheduled) VALUES ('Night', 60, 3, 1, 0)");
        for (int pager = 1; pager <= 2; ++pager)
            Database::execute(db,
                              "INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, "
                              "Enabled) VALUES (?, 'Carer', ?, 1, 1)",
                              {pager, QString::number(1000 + pager)});
        for (int number = 1; number <= 9; ++number) {
            Database::execute(db,
                              "INSERT INTO CallPoints (Value, DisplayValue, "
                              "IsPersonalisedCallpoint, CurrentResident) VALUES (?, ?, 0, 0)",
                              {QString::asprintf("%04d", number), QString("Room %1").arg(number)});
            if (number % 2 == 1)
                Database::execute(db,
                                  "INSERT INTO CallPointsPagerGroups (CallPointId, "
                                  "PagerGroupId) VALUES (?, 1)",
                                  {number});
        }
        clsCallpoints callPoints;
        callPoints.Init(db);
        callPoints.Load();
        clsResidents residents;
        residents.Init(db);
        residents.Load();
        m_directory.rebuild(callPoints, residents);
        m_groups.Init(db);
        m_groups.Load(true);
        m_groups.LoadLinks();
        m_pagers.Init(db);
        m_pagers.Load(-1, true);
    }

    QDateTime now() const override { return time; }
    const CallPointDirectory& callPointDirectory() const override { return m_directory; }
    clsPagerGroups& pagerGroups() override { return m_groups; }
    clsPagers& pagers() override { return m_pagers; }
    void sendToPagerUnit(const QString&, const QString&, const QString&, clsQueue::Kind) override {
        ++pagesSent;
    }
    void withdrawPages(qint64) override {}
    void playCallSound() override {}
    void triggerCallPointMacros(qint32, qint16) override {}

    QDateTime time{QDate(2026, 12, 7), QTime(10, 0)};
    int pagesSent = 0;

private:
    CallPointDirectory m_directory;
    clsPagerGroups m_groups;
    clsPagers m_pagers;
};

// Every open call has its opening row, still without an end, and there is no other open row.
void checkLogMatchesQueue(const QSqlDatabase& db, const clsPagerQueue& queue,
                          const QDateTime& now) {
    int open = 0;
    for (int position = 1; position <= queue.Count(); ++position) {
        const clsPagerQueueItem& item = queue.Item(position);
        if (item.Closed(now))
            continue;
        ++open;
        if (Database::scalar(db,
                             "SELECT count(*) FROM CallTransactions WHERE TransID = ? AND "
                             "CallEnd IS NULL",
                             {item.TransactionID()})
                .toInt() != 1)
            std::abort();
    }
    if (Database::scalar(db, "SELECT count(*) FROM CallTransactions WHERE CallEnd IS NULL")
            .toInt() != open)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QSqlDatabase db = fuzzDatabase();
    static CountingHost host(db);
    clsPagerQueue queue;
    queue.Init(db, host, {});

    // Each piece starts with a byte that gives its length; a length byte with the top bit set
    // stands for a scan that read nothing.
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        if (control & 0x80) {
            queue.ProcessCallPoint(QString());
        } else {
            const size_t length = std::min<size_t>(control % 32, size - at);
            queue.ProcessCallPoint(
                QString::fromLatin1(reinterpret_cast<const char*>(data + at), qsizetype(length)));
            at += length;
        }
        host.time = host.time.addSecs(1);
        queue.RemovePermanently(1, true, 60);
    }
    checkLogMatchesQueue(db, queue, host.time);
    Database::execute(db, "DELETE FROM CallTransactions");
    Database::execute(db, "DELETE FROM CallTransactionPagers");
    return 0;
}
