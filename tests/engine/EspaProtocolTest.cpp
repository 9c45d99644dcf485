#include "EspaProtocol.h"
#include "EspaBlock.h"
#include "EspaReplyParser.h"

#include <gmock/gmock.h>

using Kind = EspaReplyParser::Kind;
using Outcome = TransmitterDialogue::Outcome;

namespace {

const QByteArray select("\x04"
                        "2\x05");

TEST(EspaBlock, BlockCheckIsTheExclusiveOrAfterSohUpToEtx) {
    // 31 02 31 1F 31 32 33 1E 32 1F "Hello" 03 gives 0x5F by hand.
    EXPECT_EQ(EspaBlock::callToPager("123", "Hello", {}, {}), QByteArray("\x01"
                                                                         "1\x02"
                                                                         "1\x1f"
                                                                         "123\x1e"
                                                                         "2\x1f"
                                                                         "Hello\x03_"));
    // The call to pager of the common example, records 1 to 6: 0x23.
    const QByteArray example("1\x02"
                             "1\x1f"
                             "550\x1e"
                             "2\x1f"
                             "CALL ME 101\x1e"
                             "3\x1f"
                             "3\x1e"
                             "4\x1f"
                             "3\x1e"
                             "5\x1f"
                             "3\x1e"
                             "6\x1f"
                             "3\x03");
    EXPECT_EQ(EspaBlock::blockCheck(example), 0x23);
}

TEST(EspaBlock, BeepCodingAndCallTypeFromTheOptionsAndUnsafeCharactersReplaced) {
    const std::optional<EspaBlock::Parsed> parsed =
        EspaBlock::parse(EspaBlock::callToPager("4711",
                                                QString("a\x03"
                                                        "b") +
                                                    QChar(0x20ac),
                                                "2", "3"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->header, EspaBlock::CallToPager);
    EXPECT_EQ(parsed->records,
              (QList<EspaBlock::Record>{{'1', "4711"}, {'2', "a b?"}, {'3', "2"}, {'4', "3"}}));
}

TEST(EspaBlock, WrongCheckOrFramingIsRefused) {
    QByteArray block = EspaBlock::callToPager("1", "x", {}, {});
    EXPECT_TRUE(EspaBlock::parse(block));
    block[block.size() - 1] = static_cast<char>(block.back() ^ 1);
    EXPECT_FALSE(EspaBlock::parse(block));
    EXPECT_FALSE(EspaBlock::parse("\x01\x03"));
    EXPECT_FALSE(EspaBlock::parse(QByteArray("\x01"
                                             "1\x02"
                                             "bad\x03") +
                                  EspaBlock::blockCheck("1\x02"
                                                        "bad\x03")));
}

TEST(EspaReplyParser, ReadsControlsSelectsAndBlocksInPiecesAndDropsGarbage) {
    EspaReplyParser parser;
    const QByteArray status = EspaBlock::build('2', {{'1', "123"}, {'7', "4"}});
    QList<EspaReplyParser::Event> events = parser.parse("x\x06\x15"
                                                        "1");
    events += parser.parse(QByteArray("\x05") + status.left(4));
    events += parser.parse(status.mid(4) + "\x04");
    ASSERT_EQ(events.size(), 5);
    EXPECT_EQ(events.at(0).kind, Kind::Ack);
    EXPECT_EQ(events.at(1).kind, Kind::Nak);
    EXPECT_EQ(events.at(2).kind, Kind::Select);
    EXPECT_EQ(events.at(2).address, '1');
    EXPECT_EQ(events.at(3).kind, Kind::Block);
    EXPECT_EQ(events.at(3).block.records.at(1), (EspaBlock::Record{'7', "4"}));
    EXPECT_EQ(events.at(4).kind, Kind::Eot);
    // A block that never ends is dropped, and the parser reads on.
    EXPECT_TRUE(parser.parse("\x01" + QByteArray(100000, 'a')).isEmpty());
    EXPECT_EQ(parser.parse("\x06").size(), 1);
}

class EspaDialogueTest : public ::testing::Test {
protected:
    QByteArray step(const QByteArray& received, qint64 atMs) {
        espa.advance(received, atMs, true);
        return espa.takeOutput();
    }

    EspaProtocol espa{{'1', '2', "1", "3"}};
    const QByteArray block = espa.command("123", "Room 12").toLatin1();
};

TEST_F(EspaDialogueTest, SelectThenBlockThenEndOfTransmission) {
    espa.deliver(block, 0);
    EXPECT_EQ(espa.takeOutput(), select);
    EXPECT_EQ(step("\x06", 100), block);
    EXPECT_EQ(step("\x06", 200), "\x04");
    EXPECT_EQ(espa.takeResult().outcome, Outcome::Accepted);
    EXPECT_TRUE(espa.isIdle());
}

TEST_F(EspaDialogueTest, NakRepeatsTheBlockThenRefuses) {
    espa.deliver(block, 0);
    espa.takeOutput();
    step("\x06", 0);
    for (int i = 0; i < EspaProtocol::Repeats; ++i)
        EXPECT_EQ(step("\x15", 10 + i), block);
    EXPECT_EQ(step("\x15", 20), "\x04");
    EXPECT_EQ(espa.takeResult().outcome, Outcome::Refused);
}

TEST_F(EspaDialogueTest, SilenceRepeatsTheSelectThenGivesUpAndComesBack) {
    espa.deliver(block, 0);
    espa.takeOutput();
    for (int i = 1; i <= EspaProtocol::Repeats; ++i)
        EXPECT_EQ(step("", i * EspaProtocol::ResponseTimeoutMs), select);
    EXPECT_EQ(step("", (EspaProtocol::Repeats + 1) * EspaProtocol::ResponseTimeoutMs), "\x04");
    EXPECT_EQ(espa.takeResult().outcome, Outcome::NotAccepted);
    EXPECT_FALSE(espa.isAnswering());
    espa.deliver(block, 60000);
    espa.takeOutput();
    EXPECT_EQ(step("\x06", 60100), block);
    EXPECT_TRUE(espa.isAnswering());
}

TEST_F(EspaDialogueTest, PagingSystemWithStatusToTellIsHeardThenSelectedAgain) {
    espa.deliver(block, 0);
    espa.takeOutput();
    EXPECT_EQ(step("1\x05", 10), "\x06");
    EXPECT_EQ(step(EspaBlock::build('2', {{'1', "123"}, {'7', "4"}}), 20), "\x06");
    EXPECT_THAT(espa.takeLog(), ::testing::Contains("ESPA: call status 4 for call address 123"));
    EXPECT_EQ(step("\x04", 30), select);
    EXPECT_EQ(step("\x06", 40), block);
}

TEST_F(EspaDialogueTest, PagingSystemThatAlwaysSelectsBackCannotHoldThePageForEver) {
    espa.deliver(block, 0);
    espa.takeOutput();
    for (int i = 0; i <= EspaProtocol::Repeats; ++i) {
        step("1\x05", i * 10);
        step("\x04", i * 10 + 5);
    }
    EXPECT_EQ(espa.takeResult().outcome, Outcome::NotAccepted);
}

} // namespace
