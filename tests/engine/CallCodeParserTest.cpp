#include "CallCodeParser.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> codesOf(const QString& text) {
    std::vector<std::string> codes;
    for (const CallCodeParser::Code& code : CallCodeParser::parse(text).codes)
        codes.push_back((code.letters + code.number).toStdString());
    return codes;
}

} // namespace

TEST(CallCodeParser, FindsEveryTerminatedCodeAndIgnoresTheTextAround) {
    EXPECT_THAT(codesOf("NN0130\r"), ElementsAre("NN0130"));
    EXPECT_THAT(codesOf("NN0130"), ElementsAre("NN0130"));
    EXPECT_THAT(codesOf("NN0130\rNC0130\r"), ElementsAre("NN0130", "NC0130"));
    EXPECT_THAT(codesOf("xyNN0130\r"), ElementsAre("NN0130"));
    EXPECT_THAT(codesOf("status ok\rNA0003\r trailing"), ElementsAre("NA0003"));
    EXPECT_THAT(codesOf("no code in here"), IsEmpty());
}

TEST(CallCodeParser, KeepsTheCaseOfTheLettersForTheDispatchToJudge) {
    EXPECT_THAT(codesOf("nn0130\r"), ElementsAre("nn0130"));
    EXPECT_THAT(codesOf("Nc0130\rNN0131\r"), ElementsAre("Nc0130", "NN0131"));
}

TEST(CallCodeParser, TheTerminatorIsSkippedUnreadWhateverItIs) {
    // A terminator "N" before a pair that is not a code is still only a terminator.
    EXPECT_THAT(codesOf("NN0130NNC0131\r"), ElementsAre("NN0130", "NC0131"));
    EXPECT_THAT(codesOf("NN01309NN0131\r"), ElementsAre("NN0130", "NN0131"));
    EXPECT_THAT(codesOf("NN0130NNNN0131"), ElementsAre("NN0130", "NN0131"));
}

TEST(CallCodeParser, TwoCodesWithoutATerminatorAreBothFound) {
    EXPECT_THAT(codesOf("NN0130NN0131"), ElementsAre("NN0130", "NN0131"));
    EXPECT_THAT(codesOf("NN0130NC0130NA0007\r"), ElementsAre("NN0130", "NC0130", "NA0007"));
}

TEST(CallCodeParser, LettersWithoutANumberAreSkippedAndTheScanGoesOn) {
    const CallCodeParser::Result result = CallCodeParser::parse("Running, channel 2\rNN0130\r");
    EXPECT_THAT(codesOf("Running, channel 2\rNN0130\r"), ElementsAre("NN0130"));
    EXPECT_THAT(result.skipped, ElementsAre("nning,", "nnel 2"));
    EXPECT_TRUE(result.incomplete.isEmpty());
    // Only the first letter is passed over: the code that begins with the second is found.
    EXPECT_THAT(codesOf("NNNC0130\r"), ElementsAre("NC0130"));
}

TEST(CallCodeParser, TheStartOfACodeStillInTransitIsHandedBack) {
    EXPECT_EQ(CallCodeParser::parse("NN01").incomplete, "NN01");
    EXPECT_EQ(CallCodeParser::parse("NN0130\rNC").incomplete, "NC");
    EXPECT_EQ(CallCodeParser::parse("\rN").incomplete, "N");
    const CallCodeParser::Result split = CallCodeParser::parse("NN0130\rNC01");
    EXPECT_THAT(codesOf("NN0130\rNC01"), ElementsAre("NN0130"));
    EXPECT_EQ(split.incomplete, "NC01");
    EXPECT_THAT(codesOf(split.incomplete + "30\r"), ElementsAre("NC0130"));
    // A terminator "N" that ends the text is a terminator, not a new code.
    EXPECT_TRUE(CallCodeParser::parse("NN0130N").incomplete.isEmpty());
    EXPECT_TRUE(CallCodeParser::parse("NN0130\r").incomplete.isEmpty());
}
