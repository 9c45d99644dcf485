#include "ToolCommandLine.h"
#include "ManualPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A small program with two commands, one option with a value and one without.
class ToolCommandLineTest : public ::testing::Test {
protected:
    ToolCommandLineTest() {
        commandLine.addCommand("copy PATH FILE", "Copies PATH into FILE.");
        commandLine.addCommand("check PATH --deep", "Checks PATH.");
        commandLine.addOptions({{"deep", "With check: every page."},
                                {"name", ".starts with a dot and has a back\\slash.", "TEXT"}});
        commandLine.addExitStatus(1, "The file could not be read.");
        commandLine.addExitStatus(0, "Done.");
        commandLine.addSection("Files", "The database is the file PATH.");
    }

    // The status parse returns (-1 to go on) and what it printed.
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    Result parse(const QStringList& arguments) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const std::optional<int> status = commandLine.parse(arguments);
        std::string out = ::testing::internal::GetCapturedStdout();
        return {status.value_or(-1), out, ::testing::internal::GetCapturedStderr()};
    }

    ToolCommandLine commandLine{"tool", "Does things to files."};
};

TEST_F(ToolCommandLineTest, HelpAndVersionPrintOnStandardOutputAndEndWithZero) {
    const Result help = parse({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: tool copy PATH FILE\n       tool check PATH --deep\n"));
    EXPECT_THAT(help.out, HasSubstr("  --name TEXT\n"));
    EXPECT_THAT(help.out, HasSubstr("  -h, --help\n"));
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(parse({"-h"}).out, help.out);

    const Result version = parse({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.out, ::testing::MatchesRegex("tool [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

TEST_F(ToolCommandLineTest, WhatItDoesNotUnderstandGivesTheReasonAndTheUsageAndStatusTwo) {
    for (const QStringList& arguments :
         {QStringList{"--frobnicate", "check", "x"}, QStringList{"--name"}, QStringList{},
          QStringList{"move", "a", "b"}, QStringList{"copy", "a"},
          QStringList{"check", "a", "b", "--deep"}}) {
        const Result result = parse(arguments);
        EXPECT_EQ(result.status, 2) << arguments.join(' ').toStdString();
        EXPECT_THAT(result.err, HasSubstr("tool: "));
        EXPECT_THAT(result.err, HasSubstr("Usage: tool copy PATH FILE\n"));
        EXPECT_EQ(result.out, "");
    }
    EXPECT_THAT(parse({"--frobnicate"}).err, HasSubstr("Unknown option 'frobnicate'"));
    EXPECT_THAT(parse({"move"}).err, HasSubstr("Unknown command 'move'"));
    EXPECT_EQ(commandLine.usageError("no."), 2);
}

TEST_F(ToolCommandLineTest, ADeclaredCommandWithItsArgumentsAndOptionsGoesOn) {
    EXPECT_EQ(parse({"check", "a.mdb", "--deep", "--name", "x"}).status, -1);
    EXPECT_TRUE(commandLine.isSet("deep"));
    EXPECT_EQ(commandLine.value("name"), "x");
    EXPECT_EQ(commandLine.positionalArguments(), (QStringList{"check", "a.mdb"}));
}

TEST(ToolCommandLineWithoutCommands, RefusesEveryArgumentThatIsNoOption) {
    ToolCommandLine commandLine("plain", "Plain.");
    commandLine.addOptions({{"db", "The database.", "PATH"}});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(commandLine.parse({"--db", "a", "stray"}), 2);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("Unexpected argument 'stray'.\nUsage: plain [options]\n"));
    EXPECT_EQ(ToolCommandLine("plain", "Plain.").parse({}), std::nullopt);
}

TEST_F(ToolCommandLineTest, ExitStatusesAreSortedAndTheUsageStatusIsAlwaysThere) {
    QList<int> codes;
    for (const auto& status : commandLine.exitStatuses())
        codes << status.code;
    EXPECT_EQ(codes, (QList<int>{0, 1, 2}));

    commandLine.addExitStatus(2, "Also when a value is refused.");
    const auto statuses = commandLine.exitStatuses();
    ASSERT_EQ(statuses.size(), 3);
    EXPECT_TRUE(statuses[2].meaning.startsWith("The command line was not understood"));
    EXPECT_TRUE(statuses[2].meaning.endsWith("Also when a value is refused."));
}

// The help and the page come from one declaration: every command, option, status and note is in
// both, and the page is valid roff.
TEST_F(ToolCommandLineTest, TheManualPageSaysWhatTheHelpSays) {
    const QString help = commandLine.helpText();
    const QString page = commandLine.manualPage();
    EXPECT_TRUE(page.startsWith(".TH TOOL 1 "));
    EXPECT_THAT(page.toStdString(), HasSubstr(".SH NAME\ntool \\- Does things to files.\n"));
    for (const auto& command : commandLine.commands()) {
        EXPECT_TRUE(help.contains("  " + command.synopsis + '\n'));
        EXPECT_TRUE(page.contains(".B " + ManualPage::escaped(command.synopsis) + '\n'));
    }
    for (const QCommandLineOption& option : commandLine.options()) {
        EXPECT_TRUE(help.contains("  " + ToolCommandLine::spelling(option) + '\n'));
        EXPECT_TRUE(page.contains(".B " + ManualPage::escaped(ToolCommandLine::spelling(option))));
    }
    for (const auto& status : commandLine.exitStatuses()) {
        EXPECT_TRUE(help.contains("  " + QString::number(status.code) + '\n'));
        EXPECT_TRUE(page.contains(".B " + QString::number(status.code) + '\n'));
    }
    EXPECT_TRUE(help.contains("Files:\n  The database is the file PATH.\n"));
    EXPECT_TRUE(page.contains(".SH \"FILES\"\nThe database is the file PATH.\n"));
    EXPECT_THAT(page.toStdString(), Not(HasSubstr("manual\\-page")));
}

TEST(ManualPageText, EscapesHyphensBackslashesAndLeadingControlCharacters) {
    EXPECT_EQ(ManualPage::escaped("--db a\\b"), "\\-\\-db a\\eb");
    EXPECT_EQ(ManualPage::escaped(".pdf and\n'quoted"), "\\&.pdf and\n\\&'quoted");
}

} // namespace
