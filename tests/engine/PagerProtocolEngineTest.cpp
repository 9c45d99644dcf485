#include "EngineFixture.h"
#include "TapBlock.h"

using Parity = SerialLine::Framing::Parity;

namespace {

class PagerProtocolEngineTest : public EngineFixture {
protected:
    PagerProtocolEngineTest() {
        link(addCallPoint("0130", "Room 12"), addGroup("Night staff", 600, 0));
        addPager(7, "Anna", "123", 1);
    }
};

TEST_F(PagerProtocolEngineTest, TheSettingsRowChoosesTheProtocolAndTheLineFramingAtStart) {
    setSetting("PagerProtocol", 1);
    setSetting("PagerProtocolOptions", "TapPassword|pw");
    startEngine();
    EXPECT_EQ(pagerLine.framing, (SerialLine::Framing{7, Parity::Even}));
    EXPECT_FALSE(debugLines.filter("Pager unit protocol: TAP").isEmpty());

    receive("NN0130\r");
    pagerLine.writes.clear();
    runSeconds(1);
    EXPECT_EQ(pagerLine.written(), "\r");
    pagerLine.feed("ID=");
    runSeconds(1);
    EXPECT_EQ(pagerLine.writes.last(), "\x1bPG1pw\r");
    pagerLine.feed("\x06\r\x1b[p\r");
    runSeconds(1);
    EXPECT_TRUE(pagerLine.writes.last().startsWith("\x02"
                                                   "123\r"));
}

TEST_F(PagerProtocolEngineTest, ATransmitterThatStopsAnsweringShowsInThePagerLinesState) {
    setSetting("PagerProtocol", 2);
    startEngine();
    EXPECT_EQ(engine->pagerLineState(), "Pager line: open");
    receive("NN0130\r");
    // Selected at 1, 4, 7 and 10 seconds, given up at 13.
    runSeconds(20);
    EXPECT_EQ(engine->pagerLineState(), "Pager line: open, the transmitter does not answer since " +
                                            Start.addSecs(13).toString("HH:mm:ss"));
    EXPECT_FALSE(debugLines.filter("not sent (no answer from the paging system)").isEmpty());
    // The call log's page row says it never left, and why.
    EXPECT_EQ(database.scalar("SELECT PageState FROM CallTransactionPagers").toInt(), 2);
    EXPECT_EQ(database.scalar("SELECT PageNotSentReason FROM CallTransactionPagers").toString(),
              "no answer from the paging system");
    // It answers again: the state says so at the next tick.
    engine->pagerUnit().SendToPagerUnit("5", "Test", QString());
    runSeconds(1);
    pagerLine.feed("\x06");
    runSeconds(1);
    EXPECT_EQ(engine->pagerLineState(), "Pager line: open");
}

TEST_F(PagerProtocolEngineTest, WithoutAChoiceTheCaCommandGoesOutAsBefore) {
    startEngine();
    EXPECT_EQ(pagerLine.framing, (SerialLine::Framing{8, Parity::None}));
    receive("NN0130\r");
    runSeconds(1);
    EXPECT_TRUE(pagerLine.written().startsWith("CA123 3 "));
}

} // namespace
