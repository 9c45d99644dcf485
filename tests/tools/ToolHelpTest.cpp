// Every program's --help against what the program really accepts: each option it lists is known
// to its parser, each command it lists runs, and its manual page lists the same.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun run(const QString& program, const QStringList& arguments) {
    QProcess process;
    // No display: the windowed program's help must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(QDir(qEnvironmentVariable("VELMORA_BIN_DIR")).filePath(program), arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// One option as --help lists it: its long name and whether it takes a value.
struct ListedOption {
    QString name;
    bool takesValue;
};

QList<ListedOption> listedOptions(const QString& help) {
    QList<ListedOption> options;
    static const QRegularExpression line("^  (?:-\\w, )?--([\\w-]+)( \\S+)?$",
                                         QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(help); match.hasNext();) {
        const auto found = match.next();
        options.append({found.captured(1), !found.captured(2).isEmpty()});
    }
    return options;
}

// The lines of the --help section under `heading`, without their indentation.
QStringList section(const QString& help, const QString& heading) {
    QStringList entries;
    const QStringList lines = help.split('\n');
    qsizetype i = lines.indexOf(heading + ':');
    if (i < 0)
        return entries;
    for (++i; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (lines[i].startsWith("  ") && !lines[i].startsWith("   "))
            entries << lines[i].trimmed();
    }
    return entries;
}

QString unescapedManualPage(const QString& program) {
    return run(program, {"--manual-page"}).out.replace("\\-", "-").replace("\\e", "\\");
}

class ToolHelpTest : public ::testing::TestWithParam<const char*> {
protected:
    QString program() const { return GetParam(); }
};

TEST_P(ToolHelpTest, HelpAndVersionEndWithZeroAndNameTheProgram) {
    const ProgramRun help = run(program(), {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: " + program() + ' ')) << help.out.toStdString();
    EXPECT_EQ(section(help.out, "Exit status").mid(0, 3), (QStringList{"0", "1", "2"}));
    const ProgramRun version = run(program(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(
        QRegularExpression("^" + QRegularExpression::escape(program()) + " \\d+\\.\\d+\\.\\d+\n$")
            .match(version.out)
            .hasMatch())
        << version.out.toStdString();
}

TEST_P(ToolHelpTest, AnUnknownOptionPrintsTheUsageAndEndsWithTwo) {
    const ProgramRun unknown = run(program(), {"--no-such-option"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("Unknown option 'no-such-option'"))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains("Usage: " + program() + ' '));
    EXPECT_EQ(unknown.out, "");
}

// Each listed option, followed by an unknown one: the parser refuses only the unknown one, so it
// knows every option the help lists (and stops before the program does anything).
TEST_P(ToolHelpTest, TheParserKnowsEveryOptionTheHelpLists) {
    const QList<ListedOption> options = listedOptions(run(program(), {"--help"}).out);
    ASSERT_GE(options.size(), 2);
    for (const ListedOption& option : options) {
        if (option.name == "help" || option.name == "version")
            continue;
        QStringList arguments{"--" + option.name};
        if (option.takesValue)
            arguments << "1";
        const ProgramRun result = run(program(), arguments << "--no-such-option");
        EXPECT_EQ(result.exitCode, 2) << option.name.toStdString();
        EXPECT_TRUE(result.err.contains("Unknown option 'no-such-option'."))
            << option.name.toStdString() << ": " << result.err.toStdString();
    }
}

TEST_P(ToolHelpTest, TheManualPageListsEveryOptionCommandAndExitStatusOfTheHelp) {
    const QString help = run(program(), {"--help"}).out;
    const QString page = unescapedManualPage(program());
    EXPECT_TRUE(page.startsWith(".TH " + program().toUpper() + " 1 "));
    EXPECT_TRUE(page.contains(".SH NAME\n" + program() + " - "));
    for (const ListedOption& option : listedOptions(help))
        EXPECT_TRUE(page.contains("--" + option.name)) << option.name.toStdString();
    for (const QString& command : section(help, "Commands"))
        EXPECT_TRUE(page.contains(".B " + command + '\n')) << command.toStdString();
    for (const QString& status : section(help, "Exit status"))
        EXPECT_TRUE(page.contains(".B " + status + '\n')) << status.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, ToolHelpTest,
                         ::testing::Values("velmora", "velmora-db", "velmora-report", "velmora-sim",
                                           "velmora-group"),
                         [](const auto& info) {
                             return QString(info.param).remove('-').toStdString();
                         });

// Each command the help lists is one velmora-db runs: on a file in a folder that does not exist
// it fails on the file (1), never on the command line (2).
TEST(VelmoraDbHelp, EveryListedCommandIsOneTheToolRuns) {
    const QStringList commands = section(run("velmora-db", {"--help"}).out, "Commands");
    ASSERT_EQ(commands.size(), 9);
    for (const QString& synopsis : commands) {
        QStringList arguments;
        for (const QString& word : synopsis.split(' ')) {
            if (word == "PATH" || word == "FILE")
                arguments << "/nonexistent/folder/" + word.toLower();
            else
                arguments << word.section('|', 0, 0);
        }
        const ProgramRun result = run("velmora-db", arguments);
        EXPECT_EQ(result.exitCode, 1) << synopsis.toStdString() << ": " << result.err.toStdString();
    }
}

} // namespace
