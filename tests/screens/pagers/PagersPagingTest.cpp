#include "PagersFixture.h"

#include "FakeSerialLine.h"
#include "PagingEngine.h"
#include "QuietEngineDevices.h"

namespace {

// The running engine beside the window: what the window saves is what the next tick pages with.
class PagersPagingTest : public PagersFixture {
protected:
    PagersPagingTest() {
        database.execute("INSERT INTO Settings (AdminPassword, MessagePager, "
                         "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                         "WatchdogMinuteValue, DefaultWaitSecondsBetweenPages, PageUsesHandshake) "
                         "VALUES ('', 'Go to %CN', 'Cancelled: %CN', '%CN', 0, 30, 0, 0)");
    }
    ~PagersPagingTest() override { engine.reset(); }

    qint32 addLinkedCallPoint(const QString& number, qint32 groupId) {
        database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                         "CurrentResident) VALUES (?, ?, 0, 0)",
                         {number, "Room " + number});
        const qint32 id = database.scalar("SELECT last_insert_rowid()").toInt();
        database.execute(
            "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (?, ?)",
            {id, groupId});
        return id;
    }
    void startEngine() {
        engine = std::make_unique<PagingEngine>(
            database.db(),
            PagingEngine::Devices{clock, dsdLine, pagerLine, devices, devices, devices, {}});
        engine->start();
        engine->stop();
    }
    void call(const QByteArray& code) {
        dsdLine.feed(code);
        engine->scan();
        tick();
    }
    void tick() {
        clock.advance(1);
        engine->tick();
    }

    FakeSerialLine dsdLine;
    FakeSerialLine pagerLine;
    QuietEngineDevices devices{clock};
    std::unique_ptr<PagingEngine> engine;
};

TEST_F(PagersPagingTest, AScheduleEditedOnTheScreenDecidesThePagingFromTheNextTick) {
    const qint32 night = addGroup("Night staff");
    scheduleGroup(night, "22:00:00", "06:00:00");
    const qint32 pager = addPager(7, night, "1234567");
    addLinkedCallPoint("0130", night);
    addLinkedCallPoint("0131", night);
    startEngine();
    open();

    // 10:00 is outside the night window: the call is not paged.
    call("NN0130\r");
    tick();
    EXPECT_FALSE(pagerLine.written().contains("CA1234567"));

    type("txtScheduleStartTime", "8:00");
    tick();
    tick();
    EXPECT_TRUE(pagerLine.written().contains("CA1234567 3 Go to Room 0130"));

    // A pager switched off in the tree gets no further page.
    node("P" + QString::number(pager))->setCheckState(0, Qt::Unchecked);
    pagerLine.writes.clear();
    call("NN0131\r");
    tick();
    EXPECT_FALSE(pagerLine.written().contains("Room 0131"));
}

} // namespace
