#include "EspaProtocol.h"
#include "PagerProtocolChoice.h"
#include "PagerUnitLink.h"
#include "QtSerialLine.h"
#include "RecordingReporter.h"
#include "SimulatorProcess.h"
#include "SystemClock.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The pager unit link on a real pseudo-terminal against velmora-sim playing the transmitter,
// its send step run ten times a second so the tests stay short.
class TransmitterOnTheLine {
public:
    TransmitterOnTheLine(qint16 protocol, QStringList simArguments)
        : sim(QStringList{"--dir", dir.path(), "--pager-protocol"} << simArguments) {
        sim.nextLine();
        const PagerProtocolChoice choice(protocol, {});
        line.setFraming(choice.framing());
        link.usePagerProtocol(choice.create());
        link.TestAndOpenOutgoingPort(dir.filePath("COM2"));
    }

    // Runs the send step until the simulator prints a line containing the text; that line.
    QString runUntilPrinted(const QString& text, int timeoutMs = 6000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            link.SendNextQueuedPage(false, 8);
            const QString printed = sim.nextLine(100);
            if (printed.contains(text))
                return printed;
        }
        return {};
    }
    bool runUntilLogged(const QString& text, int timeoutMs = 6000) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (!debugLines.filter(text).isEmpty())
                return true;
            step();
        }
        return false;
    }
    void runFor(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            step();
    }
    void step() {
        link.SendNextQueuedPage(false, 8);
        QTest::qWait(100);
    }

    QTemporaryDir dir;
    SimulatorProcess sim;
    // The transmitter's time-outs run on real time here.
    SystemClock clock;
    QtSerialLine line{QtSerialLine::pagerUnitLine()};
    RecordingReporter reporter;
    QStringList debugLines;
    PagerUnitLink link{clock, line, reporter, [this](const QString& text) { debugLines << text; }};
};

TEST(TransmitterOnTheLine, TapPageAcceptedAndARefusalLoggedWithTheTerminalsReason) {
    TransmitterOnTheLine tap(PagerProtocolChoice::Tap, {"tap"});
    tap.link.SendToPagerUnit("123", "Respond to Room 12", "Night");
    tap.link.SendToPagerUnit("999", "Nobody", "Night");
    tap.link.SendToPagerUnit("124", "Respond to Room 14", "Night");
    EXPECT_FALSE(tap.runUntilPrinted("TAP 123: Respond to Room 12").isEmpty());
    EXPECT_FALSE(tap.runUntilPrinted("TAP 124: Respond to Room 14").isEmpty());
    EXPECT_FALSE(tap.debugLines.filter("not sent (511 Invalid pager ID)").isEmpty());
    EXPECT_FALSE(tap.debugLines.filter("TAP: 211 Page(s) Sent Successfully").isEmpty());
    EXPECT_TRUE(tap.runUntilLogged("TAP: 115 Goodbye"));
}

TEST(TransmitterOnTheLine, TapNakEveryOtherBlockAndGarbageStillDeliverEveryPage) {
    TransmitterOnTheLine tap(PagerProtocolChoice::Tap,
                             {"tap", "--misbehave", "nak", "--misbehave", "garbage"});
    tap.link.SendToPagerUnit("1", "first", QString());
    tap.link.SendToPagerUnit("2", "second", QString());
    EXPECT_FALSE(tap.runUntilPrinted("TAP 1: first").isEmpty());
    EXPECT_FALSE(tap.runUntilPrinted("TAP 2: second").isEmpty());
    // The noise before each answer shows in the log with the response text.
    EXPECT_FALSE(tap.debugLines.filter("514 Checksum Error").isEmpty());
    EXPECT_TRUE(tap.debugLines.filter("not sent").isEmpty());
}

TEST(TransmitterOnTheLine, TapTransmitterThatHangsUpIsReportedAndPagingGoesOnWhenItIsBack) {
    TransmitterOnTheLine tap(PagerProtocolChoice::Tap, {"tap", "--misbehave", "hang-up"});
    tap.link.SendToPagerUnit("1", "before", QString());
    EXPECT_FALSE(tap.runUntilPrinted("TAP 1: before").isEmpty());
    // The next page waits until the link has read the hang-up; queued before it, the page goes
    // out as a block into the hang-up and is reported as disconnected instead.
    EXPECT_FALSE(tap.runUntilPrinted("hung up").isEmpty());
    tap.runFor(1000);
    tap.link.SendToPagerUnit("2", "during", QString());
    // The log-on's three carriage returns, two seconds apart, take six to eight seconds of real
    // time, well inside the transmitter's fifteen silent seconds even on a loaded machine.
    EXPECT_TRUE(tap.runUntilLogged("not sent (no answer from the transmitter)", 25000));
    EXPECT_FALSE(tap.link.TransmitterAnswering());
    EXPECT_FALSE(tap.runUntilPrinted("answering again", 25000).isEmpty());
    tap.link.SendToPagerUnit("3", "after", QString());
    EXPECT_FALSE(tap.runUntilPrinted("TAP 3: after", 25000).isEmpty());
    EXPECT_TRUE(tap.link.TransmitterAnswering());
}

TEST(TransmitterOnTheLine, EspaPagesNaksAndTheCallStatus) {
    TransmitterOnTheLine espa(PagerProtocolChoice::Espa,
                              {"espa", "--espa-status", "--misbehave", "nak"});
    espa.link.SendToPagerUnit("123", "Respond to Room 12", QString());
    espa.link.SendToPagerUnit("124", "Respond to Room 14", QString());
    EXPECT_FALSE(espa.runUntilPrinted("ESPA 123: Respond to Room 12").isEmpty());
    EXPECT_FALSE(espa.runUntilPrinted("ESPA 124: Respond to Room 14").isEmpty());
    EXPECT_TRUE(espa.runUntilLogged("ESPA: call status 4 for call address 123"));
    EXPECT_TRUE(espa.debugLines.filter("not sent").isEmpty());
}

TEST(TransmitterOnTheLine, EspaLateAnswersInsideTheTimeOutStillDeliver) {
    TransmitterOnTheLine espa(PagerProtocolChoice::Espa, {"espa", "--misbehave", "late"});
    espa.link.SendToPagerUnit("7", "Late but there", QString());
    EXPECT_FALSE(espa.runUntilPrinted("ESPA 7: Late but there").isEmpty());
    EXPECT_TRUE(espa.runUntilLogged("Comm"));
    EXPECT_TRUE(espa.debugLines.filter("again").isEmpty());
}

TEST(TransmitterOnTheLine, EspaUnknownPagerIsRefusedAndTheNextGoesOut) {
    TransmitterOnTheLine espa(PagerProtocolChoice::Espa, {"espa"});
    espa.link.SendToPagerUnit("999", "Nobody", QString());
    espa.link.SendToPagerUnit("5", "Somebody", QString());
    EXPECT_FALSE(espa.runUntilPrinted("ESPA 5: Somebody").isEmpty());
    EXPECT_FALSE(espa.debugLines.filter("not sent (the paging system refused the block").isEmpty());
}

} // namespace
