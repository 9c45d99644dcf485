#include "PagerUnitLink.h"
#include "FakeSerialLine.h"
#include "ManualClock.h"
#include "PageOutcome.h"
#include "RecordingReporter.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const QDateTime nineOClock(QDate(2026, 12, 7), QTime(9, 5, 3));

clsQueue::Entry pageOf(clsQueue::Kind kind, qint64 callId, qint32 callPointNumber = 0,
                       qint32 logRowId = 0) {
    clsQueue::Entry page;
    page.kind = kind;
    page.callId = callId;
    page.callPointNumber = callPointNumber;
    page.logRowId = logRowId;
    return page;
}

clsQueue::Entry command(const QString& text, clsQueue::Kind kind, qint64 callId,
                        const QString& capCode) {
    clsQueue::Entry page = pageOf(kind, callId);
    page.command = text;
    page.capCode = capCode;
    return page;
}

// What the link told of each page's fate, as "left <command>" and "<reason>: <command>".
class RecordingOutcome : public PageOutcome {
public:
    void pageLeft(const clsQueue::Entry& page, const QDateTime&) override {
        fates << "left " + page.command;
    }
    void pageNotSent(const clsQueue::Entry& page, const QString& reason) override {
        fates << reason + ": " + page.command;
    }
    QStringList fates;
};

class PagerUnitLinkTest : public ::testing::Test {
protected:
    PagerUnitLinkTest() {
        line.open("2");
        link.TestAndOpenOutgoingPort("2");
    }

    // One queue-timer event: the clock moves a second and the send step runs.
    void tick(bool handshake = false, int spacing = 8) {
        clock.advance(1);
        link.SendNextQueuedPage(handshake, spacing);
    }

    // The clock seconds (from the start) at which each write reached the line.
    QList<qint64> runTicksRecordingWrites(int ticks, bool handshake, int spacing,
                                          bool unitAnswers = false) {
        QList<qint64> times;
        for (int i = 0; i < ticks; ++i) {
            const qsizetype before = line.writes.size();
            tick(handshake, spacing);
            if (line.writes.size() > before) {
                times << nineOClock.secsTo(clock.now());
                if (unitAnswers)
                    line.feed("Page Sent\r\n");
            }
        }
        return times;
    }

    ManualClock clock{nineOClock};
    FakeSerialLine line;
    RecordingReporter reporter;
    QStringList debugLines;
    PagerUnitLink link{clock, line, reporter, [this](const QString& text) { debugLines << text; }};
};

TEST(clsQueue, KeepsCommandsInOrderAndListsThemForTheQueueView) {
    clsQueue fifo;
    EXPECT_FALSE(fifo.Pop());
    EXPECT_EQ(fifo.Front(), nullptr);
    EXPECT_EQ(fifo.pokeQueue(), "");
    fifo.Push("CA123 3 Hello\r");
    fifo.Push("CA321 3 Hi\r");
    EXPECT_EQ(fifo.Count(), 2);
    EXPECT_EQ(fifo.pokeQueue(), "CA123 3 Hello\r,CA321 3 Hi\r,");
    EXPECT_EQ(fifo.Front()->command, "CA123 3 Hello\r");
    EXPECT_EQ(fifo.Pop()->command, "CA123 3 Hello\r");
    EXPECT_EQ(fifo.Pop()->command, "CA321 3 Hi\r");
    EXPECT_EQ(fifo.Count(), 0);
}

TEST(clsQueue, TheFirstPageOfTheCallThatReachedFewestPagersGoesFirstTiesByArrival) {
    using Kind = clsQueue::Kind;
    clsQueue fifo;
    for (const char* pager : {"1", "2", "3"})
        fifo.Push(command(QStringLiteral("A") + pager, Kind::First, 1, pager));
    EXPECT_EQ(fifo.Pop()->command, "A1");
    // Call 2 arrives after A has reached one pager: its first page goes ahead of A's others.
    fifo.Push(command("B1", Kind::First, 2, "1"));
    fifo.Push(command("B2", Kind::First, 2, "2"));
    // The queue view lists them in the order they will go out.
    EXPECT_EQ(fifo.pokeQueue(), "B1,A2,B2,A3,");
    EXPECT_EQ(fifo.Pop()->command, "B1");
    EXPECT_EQ(fifo.Pop()->command, "A2");
    EXPECT_EQ(fifo.Pop()->command, "B2");
    EXPECT_EQ(fifo.Pop()->command, "A3");
}

TEST_F(PagerUnitLinkTest, APageGoesOutAsExactlyOneCommandLine) {
    link.SendToPagerUnit("123", "Cancelled: Room 4", "Night staff");
    link.SendToPagerUnit("123", "", "");
    EXPECT_THAT(line.writes, IsEmpty()); // queued only
    tick();
    EXPECT_EQ(line.written(), "CA123 3 Cancelled: Room 4\r");
    clock.advance(8);
    tick();
    EXPECT_THAT(line.writes, ElementsAre("CA123 3 Cancelled: Room 4\r", "CA123 3 \r"));
}

TEST_F(PagerUnitLinkTest, DebugLinesShowTheGroupTheQueueAndThePort) {
    link.SendToPagerUnit("123", "Respond to Room 12: Mary Smith", "Night staff");
    link.SendToPagerUnit("55", "OPEN", "  ");
    EXPECT_THAT(debugLines,
                ElementsAre("Send to Pager queue: 'CA123 3 Respond to Room 12: Mary Smith\r'",
                            "[9:05:03] Group: 'Night staff', Sent to Pager: 'CA123 3 Respond to "
                            "Room 12: Mary Smith<cr>'",
                            "Send to Pager queue: 'CA55 3 OPEN\r'",
                            "[9:05:03] Sent to Pager: 'CA55 3 OPEN<cr>'"));
    debugLines.clear();
    tick();
    EXPECT_THAT(debugLines, ElementsAre("Comm2: 'CA123 3 Respond to Room 12: Mary Smith\r'"));
}

TEST_F(PagerUnitLinkTest, TenCommandsAtSpacingEightLeaveEightSecondsApart) {
    for (int i = 0; i < 10; ++i)
        link.SendToPagerUnit(QString::number(100 + i), "Respond to Room 12", "Night staff");
    const QList<qint64> times = runTicksRecordingWrites(100, false, 8);
    ASSERT_EQ(times.size(), 10);
    for (int i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 8);
        EXPECT_LE(times[i] - times[i - 1], 9);
    }
    EXPECT_GE(times.last() - times.first(), 72);
    EXPECT_LE(times.last() - times.first(), 81);
    EXPECT_EQ(line.writes.first(), "CA100 3 Respond to Room 12\r");
    EXPECT_EQ(line.writes.last(), "CA109 3 Respond to Room 12\r");
    EXPECT_EQ(link.DateLastPageSent(), nineOClock.addSecs(times.last()));
}

TEST_F(PagerUnitLinkTest, SpacingZeroLetsOneCommandOutPerTick) {
    for (int i = 0; i < 3; ++i)
        link.SendToPagerUnit("123", QString::number(i), "");
    EXPECT_THAT(runTicksRecordingWrites(3, false, 0), ElementsAre(1, 2, 3));
}

TEST_F(PagerUnitLinkTest, AnAcknowledgementReleasesTheNextCommandAtOnce) {
    for (int i = 0; i < 4; ++i)
        link.SendToPagerUnit("123", QString::number(i), "");
    EXPECT_THAT(runTicksRecordingWrites(4, true, 8, true), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(debugLines.count("ack: Page Sent"), 3);
}

TEST_F(PagerUnitLinkTest, WithoutAnAnswerTheHandshakeKeepsTheFullSpacing) {
    for (int i = 0; i < 3; ++i)
        link.SendToPagerUnit("123", QString::number(i), "");
    line.feed("ERROR\r\n");
    EXPECT_THAT(runTicksRecordingWrites(20, true, 8), ElementsAre(1, 9, 17));
}

TEST_F(PagerUnitLinkTest, AnAcknowledgementIsReadOnlyWhenACommandWaits) {
    link.SendToPagerUnit("123", "first", "");
    tick(true);
    line.feed("...page sent ok\r\n");
    tick(true); // nothing queued: the answer stays in the receive buffer
    clock.advance(2);
    link.SendToPagerUnit("123", "second", "");
    tick(true);
    EXPECT_THAT(line.writes, ElementsAre("CA123 3 first\r", "CA123 3 second\r"));
}

TEST_F(PagerUnitLinkTest, WithoutHandshakeTheAnswersAreNotRead) {
    link.SendToPagerUnit("123", "first", "");
    link.SendToPagerUnit("123", "second", "");
    tick();
    line.feed("Page Sent\r\n");
    tick();
    EXPECT_EQ(line.writes.size(), 1);
    EXPECT_EQ(line.readAll(), "Page Sent\r\n");
}

TEST_F(PagerUnitLinkTest, ABlankCommandIsDroppedSilentlyWithoutTouchingTheSpacing) {
    link.SendToPagerQueue("   ");
    link.SendToPagerUnit("123", "after", "");
    debugLines.clear();
    tick();
    EXPECT_THAT(line.writes, IsEmpty());
    EXPECT_THAT(debugLines, IsEmpty());
    EXPECT_EQ(link.DateLastPageSent(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(link.PageFIFO().Count(), 1);
    tick();
    EXPECT_THAT(line.writes, ElementsAre("CA123 3 after\r"));
}

TEST_F(PagerUnitLinkTest, CommandsWaitWhileThePortIsClosedAndLeaveInOrderOnceItIsBack) {
    line.close();
    link.SendToPagerUnit("123", "one", "");
    link.SendToPagerUnit("123", "two", "");
    tick();
    tick();
    EXPECT_EQ(link.PageFIFO().Count(), 2);
    EXPECT_EQ(link.DateLastPageSent(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    line.open("2");
    const QList<qint64> times = runTicksRecordingWrites(10, false, 8);
    EXPECT_THAT(line.writes, ElementsAre("CA123 3 one\r", "CA123 3 two\r"));
    ASSERT_EQ(times.size(), 2);
    EXPECT_EQ(times[1] - times[0], 8);
}

TEST_F(PagerUnitLinkTest, BracesInATextReachThePagerUnchanged) {
    link.SendToPagerUnit("{0}", "Room {2} {1}", "Night {0}");
    tick();
    EXPECT_THAT(line.writes, ElementsAre("CA{0} 3 Room {2} {1}\r"));
}

TEST_F(PagerUnitLinkTest, FirstPagesGoBeforeCancellationsBeforeRepeats) {
    using Kind = clsQueue::Kind;
    RecordingOutcome outcome;
    link.setOutcome(&outcome);
    link.SendToPagerUnit("1", "repeat A", "", pageOf(Kind::Repeat, 1, 0, 11));
    link.SendToPagerUnit("2", "cancel B", "", pageOf(Kind::Cancellation, 2));
    link.SendToPagerUnit("3", "first C", "", pageOf(Kind::First, 3, 0, 13));
    link.SendToPagerUnit("4", "repeat D", "", pageOf(Kind::Repeat, 4));
    link.SendToPagerQueue("CA5 3 macro\r");
    EXPECT_EQ(link.PageFIFO().pokeQueue(), "CA3 3 first C\r,CA5 3 macro\r,CA2 3 cancel B\r,"
                                           "CA1 3 repeat A\r,CA4 3 repeat D\r,");
    EXPECT_TRUE(link.HasWaitingPage(1, "1"));
    EXPECT_FALSE(link.HasWaitingPage(1, "2"));
    link.WithdrawPages(3, "withdrawn at the cancellation");
    link.WithdrawPages(1, "closed by the watchdog");
    EXPECT_EQ(link.PageFIFO().pokeQueue(), "CA5 3 macro\r,CA2 3 cancel B\r,CA4 3 repeat D\r,");
    tick();
    EXPECT_THAT(outcome.fates,
                ElementsAre("withdrawn at the cancellation: CA3 3 first C\r",
                            "closed by the watchdog: CA1 3 repeat A\r", "left CA5 3 macro\r"));
    link.setOutcome(nullptr);
}

TEST_F(PagerUnitLinkTest, AnEarlierCancellationOfTheCallPointGoesNoMoreOnceALaterCallsPageLeft) {
    using Kind = clsQueue::Kind;
    // Call 1 of call point 12 was cancelled: its cancellation waits for pagers 1 and 2. Call 2
    // of the same call point pages pager 1; its first page goes ahead of the cancellations.
    link.SendToPagerUnit("1", "Cancelled: Room 12", "", pageOf(Kind::Cancellation, 1, 12));
    link.SendToPagerUnit("2", "Cancelled: Room 12", "", pageOf(Kind::Cancellation, 1, 12));
    link.SendToPagerUnit("3", "Cancelled: Room 13", "", pageOf(Kind::Cancellation, 5, 13));
    link.SendToPagerUnit("1", "Go to Room 12", "", pageOf(Kind::First, 2, 12));
    runTicksRecordingWrites(40, false, 8);
    EXPECT_THAT(line.writes, ElementsAre("CA1 3 Go to Room 12\r", "CA2 3 Cancelled: Room 12\r",
                                         "CA3 3 Cancelled: Room 13\r"));
}

TEST_F(PagerUnitLinkTest, TheSpacingCountsElapsedTimeWhateverTheWallClockDoes) {
    for (int i = 0; i < 3; ++i)
        link.SendToPagerUnit("123", QString::number(i), "");
    tick();
    clock.stepWall(-3600);
    tick();
    EXPECT_EQ(line.writes.size(), 1);
    clock.stepWall(7200);
    tick();
    EXPECT_EQ(line.writes.size(), 1);
    EXPECT_THAT(runTicksRecordingWrites(20, false, 8).size(), 2);
    // Written at 1, 9 and 17 seconds of elapsed time.
    EXPECT_EQ(nineOClock.secsTo(link.DateLastPageSent()), 3600 + 17);
}

TEST(PageFifoTest, AFullFifoDropsTheOldestRepeatButNeverAFirstPageOrACancellation) {
    using Kind = clsQueue::Kind;
    clsQueue fifo;
    fifo.Push(command("R0", Kind::Repeat, 1, "1"));
    for (int i = 1; i < clsQueue::Capacity; ++i)
        fifo.Push(command("F" + QString::number(i), Kind::First, 2, "2"));
    const clsQueue::PushResult cancellation = fifo.Push(command("C", Kind::Cancellation, 0, "3"));
    EXPECT_TRUE(cancellation.queued);
    ASSERT_TRUE(cancellation.dropped);
    EXPECT_EQ(cancellation.dropped->command, "R0");
    EXPECT_FALSE(fifo.Push(command("R1", Kind::Repeat, 1, "1")).queued);
    EXPECT_TRUE(fifo.Push(command("F", Kind::First, 4, "4")).queued);
    EXPECT_EQ(fifo.Count(), clsQueue::Capacity + 1);
    EXPECT_FALSE(fifo.pokeQueue().contains("R"));
}

TEST_F(PagerUnitLinkTest, ACommandThePortRefusesIsKeptForTheNextTick) {
    link.SendToPagerUnit("123", "one", "");
    link.SendToPagerUnit("123", "two", "");
    line.failWrites = true;
    tick();
    EXPECT_EQ(link.PageFIFO().Front()->command, "CA123 3 one\r");
    EXPECT_EQ(link.PageFIFO().Count(), 2);
    EXPECT_EQ(link.DateLastPageSent(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    line.failWrites = false;
    tick();
    EXPECT_THAT(line.writes, ElementsAre("CA123 3 one\r"));
    EXPECT_EQ(link.PageFIFO().Front()->command, "CA123 3 two\r");
}

TEST_F(PagerUnitLinkTest, APortThatCannotOpenIsReportedOnceWithItsNumber) {
    FakeSerialLine missing;
    missing.failOpen = true;
    missing.failureErrorNumber = 8002;
    PagerUnitLink other(clock, missing, reporter, {});
    EXPECT_FALSE(other.TestAndOpenOutgoingPort("2"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_THAT(reporter.titles,
                ElementsAre("Paging Unit Connection problem (outgoing connection)"));
    EXPECT_THAT(reporter.texts,
                ElementsAre("Paging Unit Connection problem (outgoing connection)\r\n\r\nThere was "
                            "an issue connecting to COMM port 2. If you are administrator, you can "
                            "change this through the Settings menu item.\r\n\r\nDetailed error "
                            "description: 8002 - No such file or directory."));

    EXPECT_TRUE(link.TestAndOpenOutgoingPort("/dev/ttyUSB0"));
    EXPECT_EQ(line.openedPorts.last(), "/dev/ttyUSB0");
    EXPECT_TRUE(line.isOpen());
    EXPECT_EQ(reporter.titles.size(), 1);
}

} // namespace
