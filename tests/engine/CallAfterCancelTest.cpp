#include "DbValue.h"
#include "EngineFixture.h"

namespace {

class CallAfterCancelTest : public EngineFixture {
protected:
    void SetUp() override {
        const qint32 group = addGroup("Night staff", 60, 3);
        addPager(7, "Anna", "1001", group);
        link(addCallPoint("0130", "Room 12"), group);
        startEngine();
    }
};

TEST_F(CallAfterCancelTest, ACallRightAfterACancelIsANewCallAndTheOldOneKeepsItsEnd) {
    receive("NN0130\r");
    runTicks(2);
    receive("NC0130\r");
    runTicks(2);
    // The red tile of the first call still shows when the cord is pulled again.
    receive("NN0130\r");
    runTicks(1);
    receive("NC0130\r");
    runTicks(1);

    EXPECT_EQ(rowCount("CallTransactions"), 2);
    EXPECT_EQ(database.scalar("SELECT CallEnd FROM CallTransactions WHERE TransID = 1").toString(),
              DbValue::fromDateTime(Start.addSecs(2)).toString())
        << "the second cancel must not move the first call's end";
    EXPECT_EQ(database.scalar("SELECT CallEnd FROM CallTransactions WHERE TransID = 2").toString(),
              DbValue::fromDateTime(Start.addSecs(5)).toString());
    EXPECT_EQ(commandsSent().filter("Paging Anna: Go to Room 12").size(), 2);
    EXPECT_EQ(commandsSent().filter("Cancelled: Room 12").size(), 2);
}

} // namespace
