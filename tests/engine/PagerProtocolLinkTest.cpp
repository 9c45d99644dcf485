#include "EspaProtocol.h"
#include "FakeSerialLine.h"
#include "ManualClock.h"
#include "PageOutcome.h"
#include "PagerProtocolChoice.h"
#include "PagerUnitLink.h"
#include "RecordingReporter.h"
#include "TapBlock.h"
#include "TapProtocol.h"

#include <gmock/gmock.h>

using Parity = SerialLine::Framing::Parity;

namespace {

TEST(PagerProtocolChoice, SettingsNameTheProtocolItsOptionsAndItsLineFraming) {
    const PagerProtocolChoice ca(0, {});
    EXPECT_EQ(ca.name(), "the CA command");
    EXPECT_EQ(ca.framing(), (SerialLine::Framing{8, Parity::None}));
    EXPECT_EQ(ca.create()->command("123", "Cancelled: Room 4"), "CA123 3 Cancelled: Room 4\r");
    EXPECT_EQ(ca.create()->dialogue(), nullptr);

    const PagerProtocolChoice tap(1, "TapPassword|secret");
    EXPECT_EQ(tap.name(), "TAP");
    EXPECT_EQ(tap.option(PagerProtocolChoice::TapPassword), "secret");
    EXPECT_EQ(tap.framing(), (SerialLine::Framing{7, Parity::Even}));
    EXPECT_NE(tap.create()->dialogue(), nullptr);

    const PagerProtocolChoice espa(2, "EspaBeepCoding|2|EspaCallType|3|DataBits|8|Parity|N");
    EXPECT_EQ(espa.name(), "ESPA 4.4.4");
    EXPECT_EQ(espa.framing(), (SerialLine::Framing{8, Parity::None}));
    EXPECT_EQ(espa.create()->command("9", "x"),
              QString::fromLatin1(EspaBlock::callToPager("9", "x", "2", "3")));
}

TEST(PagerProtocolChoice, UnknownProtocolAndUnreadableOptionsFallBackToDefaults) {
    const PagerProtocolChoice unknown(7, "TapPassword");
    EXPECT_EQ(unknown.protocol(), PagerProtocolChoice::CaCommand);
    EXPECT_FALSE(unknown.errorString().isEmpty());
    EXPECT_EQ(unknown.option(PagerProtocolChoice::TapPassword), "");
}

// What became of each page, as the call log hears it.
struct RecordingOutcome : PageOutcome {
    void pageLeft(const clsQueue::Entry& page, const QDateTime&) override { left << page.capCode; }
    void pageNotSent(const clsQueue::Entry& page, const QString& reason) override {
        notSent << page.capCode + ": " + reason;
    }
    QStringList left;
    QStringList notSent;
};

// The send step with a transmitter that acknowledges each page, on an in-memory line.
class AcknowledgedLinkTest : public ::testing::Test {
protected:
    AcknowledgedLinkTest() {
        line.open("2");
        link.TestAndOpenOutgoingPort("2");
        link.setOutcome(&outcome);
        link.usePagerProtocol(std::make_unique<TapProtocol>(QString()));
    }
    QByteArray tick(const QByteArray& answer = {}) {
        line.feed(answer);
        clock.advance(1);
        const qsizetype before = line.writes.size();
        link.SendNextQueuedPage(false, 8);
        return line.writes.mid(before).join();
    }

    bool logged(const QString& part) const { return !debugLines.filter(part).isEmpty(); }

    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(9, 0))};
    FakeSerialLine line;
    RecordingReporter reporter;
    RecordingOutcome outcome;
    QStringList debugLines;
    PagerUnitLink link{clock, line, reporter, [this](const QString& text) { debugLines << text; }};
};

TEST_F(AcknowledgedLinkTest, AcceptancePacesTheFifoNotTheSpacing) {
    link.SendToPagerUnit("1", "first", "Night");
    link.SendToPagerUnit("2", "second", "Night");
    EXPECT_EQ(link.PageFIFO().Front()->command, QString::fromLatin1(TapBlock::page("1", "first")));
    EXPECT_EQ(tick(), "\r");
    EXPECT_EQ(link.PageFIFO().Count(), 1);
    EXPECT_EQ(tick("ID="), "\x1bPG1\r");
    EXPECT_EQ(tick("\x06\r\x1b[p\r"), TapBlock::page("1", "first"));
    // Accepted at the next tick, and the next page leaves in that same tick, well inside the
    // eight seconds the "CA" command would wait.
    EXPECT_EQ(tick("\x06\r"), TapBlock::page("2", "second"));
    EXPECT_TRUE(logged("Comm2: '<02>1<cr>first<cr><03>"));
    // Nothing waits any more: the second page's acceptance ends the session.
    EXPECT_EQ(tick("\x06\r"), "\x04\r");
    EXPECT_EQ(link.PagesSent(), 2u);
    EXPECT_TRUE(link.TransmitterAnswering());
}

TEST_F(AcknowledgedLinkTest, RefusedPageIsLoggedAsNotSentWithTheReasonAndTheNextGoesOn) {
    link.SendToPagerUnit("99", "nobody", QString());
    link.SendToPagerUnit("2", "second", QString());
    tick();
    tick("ID=");
    tick("\x06\r\x1b[p\r");
    EXPECT_EQ(tick("511 Invalid pager ID\r\x1e\r"), TapBlock::page("2", "second"));
    EXPECT_TRUE(logged("Comm2: not sent (511 Invalid pager ID)"));
    tick("\x06\r");
    EXPECT_EQ(outcome.notSent, QStringList{"99: 511 Invalid pager ID"});
    EXPECT_EQ(outcome.left, QStringList{"2"});
}

TEST_F(AcknowledgedLinkTest, SilentTransmitterShowsAndThePageIsNotSentButPagingGoesOn) {
    link.SendToPagerUnit("1", "first", QString());
    link.SendToPagerUnit("2", "second", QString());
    // Three carriage returns two seconds apart, and two seconds more for the last.
    for (int i = 0; i < 7; ++i)
        tick();
    EXPECT_FALSE(link.TransmitterAnswering());
    EXPECT_TRUE(logged("not sent (no answer from the transmitter)"));
    // The second page is offered at once; the transmitter answers again.
    EXPECT_EQ(link.PageFIFO().Count(), 0);
    EXPECT_EQ(tick("ID="), "\x1bPG1\r");
    EXPECT_TRUE(link.TransmitterAnswering());
}

TEST_F(AcknowledgedLinkTest, PagesWaitWhileTheLineIsDownAndAPageUnderWayIsReported) {
    link.SendToPagerUnit("1", "first", QString());
    tick();
    line.drop("gone");
    tick();
    EXPECT_TRUE(logged("not sent, the pager line went down"));
    EXPECT_EQ(outcome.notSent, QStringList{"1: the pager line went down"});
    link.SendToPagerUnit("2", "second", QString());
    tick();
    EXPECT_EQ(link.PageFIFO().Count(), 1);
    line.open("2");
    EXPECT_EQ(tick(), "\r");
}

} // namespace
