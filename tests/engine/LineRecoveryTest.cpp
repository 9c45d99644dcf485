#include "EngineFixture.h"

#include <QSignalSpy>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Lines that fail while open, or never opened, are tried again every five seconds, and paging
// resumes by itself once they are back.
class LineRecoveryTest : public EngineFixture {
protected:
    LineRecoveryTest() {
        link(addCallPoint("0130", "Room 12"), addGroup("Night staff", 600, 0));
        addPager(7, "Anna", "123", 1);
    }
};

TEST_F(LineRecoveryTest, ADsdLineThatFailsIsRetriedEveryFiveSecondsAndCallsArePagedAgain) {
    startEngine();
    QSignalSpy states(engine.get(), &PagingEngine::lineStateChanged);
    EXPECT_EQ(engine->dsdLineState(), "DSD line: open");

    runSeconds(1);
    dsdLine.failOpen = true;
    dsdLine.drop("the device is no longer available");
    EXPECT_EQ(engine->dsdLineState(), "DSD line: not connected since 10:00:01");
    ASSERT_EQ(states.count(), 1);
    EXPECT_THAT(states.at(0).at(0).toString().toStdString(),
                HasSubstr("the device is no longer available"));
    EXPECT_THAT(debugLines.join('\n').toStdString(),
                HasSubstr("DSD line: not connected since 10:00:01"));

    const qsizetype opensBefore = dsdLine.openedPorts.size();
    runSeconds(12);
    EXPECT_EQ(dsdLine.openedPorts.size() - opensBefore, 2); // at 10:00:06 and 10:00:11
    dsdLine.failOpen = false;
    runSeconds(5);
    EXPECT_EQ(engine->dsdLineState(), "DSD line: open");
    EXPECT_EQ(states.count(), 2);

    dsdLine.feed("NN0130\r");
    runSeconds(2);
    EXPECT_THAT(commandsSent(), ElementsAre("CA123 3 Paging Anna: Go to Room 12 Patient  \r"));
}

TEST_F(LineRecoveryTest, PagesQueuedWhileThePagerLineIsDownGoOutInOrderOnceItIsBack) {
    link(addCallPoint("0131", "Room 13"), 1);
    startEngine();
    pagerLine.failOpen = true;
    pagerLine.drop("reading failed");
    EXPECT_EQ(engine->pagerLineState(), "Pager line: not connected since 10:00:00");

    receive("NN0130\rNN0131\r");
    runSeconds(3);
    receive("NC0130\r");
    runSeconds(3);
    EXPECT_TRUE(commandsSent().isEmpty());
    EXPECT_EQ(engine->pageFIFO().Count(), 1);

    pagerLine.failOpen = false;
    runSeconds(6);
    EXPECT_EQ(engine->pagerLineState(), "Pager line: open");
    // Room 12's waiting page was withdrawn when it was cancelled; nobody heard of that call, so
    // nobody is sent its cancellation.
    EXPECT_THAT(commandsSent(), ElementsAre("CA123 3 Paging Anna: Go to Room 13 Patient  \r"));
}

TEST_F(LineRecoveryTest, APortMissingAtStartIsReportedOnceAndOpensWhenItAppears) {
    dsdLine.failOpen = true;
    startEngine();
    EXPECT_EQ(reporter.titles.size(), 1);
    EXPECT_THAT(engine->dsdLineState().toStdString(), HasSubstr("not connected since 10:00:00"));
    runSeconds(20);
    EXPECT_EQ(reporter.titles.size(), 1);
    dsdLine.failOpen = false;
    runSeconds(5);
    EXPECT_EQ(engine->dsdLineState(), "DSD line: open");
}

} // namespace
