#include "TapProtocol.h"
#include "TapBlock.h"
#include "TapReplyParser.h"

#include <gmock/gmock.h>

using Kind = TapReplyParser::Kind;
using Outcome = TransmitterDialogue::Outcome;

namespace {

const QByteArray cr("\r");
const QByteArray logOn = QByteArray("\x1bPG1") + cr;
const QByteArray goAhead("\x1b[p\r");
const QByteArray ack("\x06\r");

TEST(TapBlock, ChecksumOfTheSpecificationsExample) {
    // <STX>123<CR>ABC<CR><ETX> sums to 0x17B: "17;".
    EXPECT_EQ(TapBlock::checksum("\x02"
                                 "123\rABC\r\x03"),
              "17;");
    EXPECT_EQ(TapBlock::page("123", "ABC"), QByteArray("\x02"
                                                       "123\rABC\r\x03"
                                                       "17;\r"));
}

TEST(TapBlock, ControlCharactersTravelEscapedAndOthersOutsideSevenBitsAsQuestionMarks) {
    const QByteArray block = TapBlock::page("1", QString("a\tb") + QChar(0xe9));
    EXPECT_TRUE(block.startsWith(QByteArray("\x02"
                                            "1\ra\x1aIb?\r\x03")));
}

TEST(TapBlock, LongMessageSpansBlocksOfAtMost256CharactersAndSplitsBackApart) {
    const QString message(600, QLatin1Char('x'));
    const QByteArray page = TapBlock::page("4711", message);
    const QByteArrayList blocks = TapBlock::split(page);
    ASSERT_EQ(blocks.size(), 3);
    QByteArray text;
    for (const QByteArray& block : blocks) {
        EXPECT_LE(block.size(), TapBlock::MaxBlockLength);
        EXPECT_EQ(block.front(), TapBlock::STX);
        EXPECT_EQ(block.back(), TapBlock::CR);
        const QByteArray upToTerminator = block.left(block.size() - 4);
        EXPECT_EQ(block.mid(block.size() - 4, 3), TapBlock::checksum(upToTerminator));
        text += upToTerminator.mid(1, upToTerminator.size() - 2);
    }
    EXPECT_EQ(blocks.at(0).at(blocks.at(0).size() - 5), TapBlock::US);
    EXPECT_EQ(blocks.at(2).at(blocks.at(2).size() - 5), TapBlock::ETX);
    EXPECT_EQ(text, "4711\r" + message.toLatin1() + "\r");
}

TEST(TapReplyParser, ReadsAnswersInPiecesAndDropsGarbage) {
    TapReplyParser parser;
    QList<TapReplyParser::Event> events = parser.parse("\x01\xff"
                                                       "ID");
    events += parser.parse("=");
    events += parser.parse("110 1.8\r\x06\r\x1b");
    events += parser.parse("[p\r211 Page(s) Sent Successfully\r\x06\r\x15\x1e\x1b\x04");
    EXPECT_EQ(events, (QList<TapReplyParser::Event>{{Kind::IdPrompt, {}},
                                                    {Kind::Text, "110 1.8"},
                                                    {Kind::Ack, {}},
                                                    {Kind::GoAhead, {}},
                                                    {Kind::Text, "211 Page(s) Sent Successfully"},
                                                    {Kind::Ack, {}},
                                                    {Kind::Nak, {}},
                                                    {Kind::Refused, {}},
                                                    {Kind::Disconnect, {}}}));
}

TEST(TapReplyParser, EndlessTextStaysBoundedAndAPromptAtItsEndIsStillSeen) {
    TapReplyParser parser;
    const QList<TapReplyParser::Event> events = parser.parse(QByteArray(100000, 'z') + "ID=");
    EXPECT_EQ(events.size(), 2);
    EXPECT_EQ(events.at(0).text.size(), TapReplyParser::MaxTextLength - 3);
    EXPECT_EQ(events.at(1).kind, Kind::IdPrompt);
}

// The dialogue, driven as the send step drives it: what the terminal said, and the time.
class TapDialogueTest : public ::testing::Test {
protected:
    QByteArray step(const QByteArray& received, qint64 atMs, bool waiting = true) {
        now = atMs;
        tap.advance(received, now, waiting);
        return tap.takeOutput();
    }
    // Log-on through to the go-ahead; returns what went out after it.
    QByteArray loggedOn(const QByteArray& page) {
        tap.deliver(page, now);
        EXPECT_EQ(tap.takeOutput(), cr);
        EXPECT_EQ(step("ID=", now), logOn);
        EXPECT_EQ(step(ack, now), "");
        return step(goAhead, now);
    }

    TapProtocol tap{QString()};
    qint64 now = 0;
    const QByteArray page = TapBlock::page("123", "Respond to Room 12");
};

TEST_F(TapDialogueTest, PageAcceptedStaysLoggedOnWhilePagesWaitAndLogsOffWhenIdle) {
    EXPECT_EQ(loggedOn(page), page);
    EXPECT_FALSE(tap.isIdle());
    EXPECT_EQ(step("211 Page(s) Sent Successfully\r" + ack, 500), "");
    EXPECT_EQ(tap.takeResult().outcome, Outcome::Accepted);
    EXPECT_THAT(tap.takeLog(), ::testing::Contains("TAP: 211 Page(s) Sent Successfully"));
    // Logged on still: the next page goes straight out.
    tap.deliver(page, 600);
    EXPECT_EQ(tap.takeOutput(), page);
    EXPECT_EQ(step(ack, 700, false), "\x04\r");
    EXPECT_EQ(tap.takeResult().outcome, Outcome::Accepted);
    EXPECT_EQ(step("\x1b\x04\r", 800, false), "");
    // After the log-off a new page logs on again.
    tap.deliver(page, 900);
    EXPECT_EQ(tap.takeOutput(), cr);
}

TEST_F(TapDialogueTest, PasswordFollowsTheServiceCode) {
    TapProtocol withPassword{"A1B2C3"};
    withPassword.deliver(page, 0);
    withPassword.takeOutput();
    withPassword.advance("ID=", 0, true);
    EXPECT_EQ(withPassword.takeOutput(), "\x1bPG1A1B2C3\r");
}

TEST_F(TapDialogueTest, NakSendsTheBlockAgainUpToTheRetryCountThenGivesUp) {
    loggedOn(page);
    for (int i = 0; i < TapProtocol::N2; ++i)
        EXPECT_EQ(step("\x15\r", 100 + i), page);
    EXPECT_EQ(step("\x15\r", 200), "");
    const TransmitterDialogue::Result result = tap.takeResult();
    EXPECT_EQ(result.outcome, Outcome::NotAccepted);
    EXPECT_THAT(result.reason.toStdString(), ::testing::HasSubstr("NAK"));
    EXPECT_TRUE(tap.isIdle());
}

TEST_F(TapDialogueTest, RefusalCarriesTheTerminalsResponseText) {
    loggedOn(page);
    step("511 Invalid pager ID\r\x1e\r", 100);
    const TransmitterDialogue::Result result = tap.takeResult();
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.reason, "511 Invalid pager ID");
    // The session goes on for the next page.
    tap.deliver(page, 200);
    EXPECT_EQ(tap.takeOutput(), page);
}

TEST_F(TapDialogueTest, SilentTerminalGetsThreeCarriageReturnsTwoSecondsApart) {
    tap.deliver(page, 0);
    EXPECT_EQ(tap.takeOutput(), cr);
    EXPECT_EQ(step("", TapProtocol::T1Ms - 1), "");
    EXPECT_EQ(step("", TapProtocol::T1Ms), cr);
    EXPECT_EQ(step("", 2 * TapProtocol::T1Ms), cr);
    EXPECT_TRUE(tap.isAnswering());
    EXPECT_EQ(step("", 3 * TapProtocol::T1Ms), "");
    EXPECT_EQ(tap.takeResult().outcome, Outcome::NotAccepted);
    EXPECT_FALSE(tap.isAnswering());
    // It comes back: the next page logs on and the terminal is answering again.
    tap.deliver(page, 10000);
    EXPECT_EQ(tap.takeOutput(), cr);
    EXPECT_EQ(step("ID=", 10100), logOn);
    EXPECT_TRUE(tap.isAnswering());
}

TEST_F(TapDialogueTest, UnansweredBlockIsSentAgainAfterTheTimeOutThenGivesUp) {
    loggedOn(page);
    for (int i = 1; i <= TapProtocol::N2; ++i)
        EXPECT_EQ(step("", i * TapProtocol::T3Ms), page);
    EXPECT_EQ(step("", (TapProtocol::N2 + 1) * TapProtocol::T3Ms), "");
    EXPECT_EQ(tap.takeResult().outcome, Outcome::NotAccepted);
    EXPECT_FALSE(tap.isAnswering());
}

TEST_F(TapDialogueTest, ForcedDisconnectEndsThePageAndTheSession) {
    loggedOn(page);
    step("\x1b\x04", 100);
    EXPECT_EQ(tap.takeResult().outcome, Outcome::NotAccepted);
    tap.deliver(page, 200);
    EXPECT_EQ(tap.takeOutput(), cr);
}

TEST_F(TapDialogueTest, LogOnRefusedThreeTimesIsNotAccepted) {
    tap.deliver(page, 0);
    tap.takeOutput();
    EXPECT_EQ(step("ID=", 0), logOn);
    EXPECT_EQ(step("\x15\r", 10), logOn);
    EXPECT_EQ(step("\x15\r", 20), logOn);
    EXPECT_EQ(step("\x15\r", 30), "");
    EXPECT_EQ(tap.takeResult().outcome, Outcome::NotAccepted);
}

TEST_F(TapDialogueTest, PageDuringALogOffWaitsForTheGoodbye) {
    loggedOn(page);
    EXPECT_EQ(step(ack, 10, false), "\x04\r");
    tap.takeResult();
    tap.deliver(page, 20);
    EXPECT_EQ(tap.takeOutput(), "");
    EXPECT_EQ(step("115 Goodbye\r\x1b\x04\r", 30), cr);
}

} // namespace
