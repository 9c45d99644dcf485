#include "ToolCommandLine.h"

#include "ManualPage.h"

#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

const QString ManualPageOption = QStringLiteral("manual-page");
constexpr qsizetype TextWidth = 79;

QList<QCommandLineOption> standardOptions() {
    return {{{QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Prints this help and ends.")},
            {QStringLiteral("version"), QStringLiteral("Prints the program's version and ends.")}};
}

// The words of `text` in lines no wider than the text width, each line indented.
QString wrapped(const QString& text, int indent) {
    const QString margin(indent, ' ');
    QString result;
    const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (p > 0)
            result += '\n';
        QString line;
        for (const QString& word : paragraphs[p].simplified().split(' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && indent + line.size() + 1 + word.size() > TextWidth) {
                result += margin + line + '\n';
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        result += margin + line + '\n';
    }
    return result;
}

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

ToolCommandLine::ToolCommandLine(const QString& program, const QString& summary)
    : m_program(program), m_summary(summary) {
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
}

void ToolCommandLine::addUsage(const QString& line) {
    m_usages << line;
}

void ToolCommandLine::setDescription(const QString& text) {
    m_description = text;
}

void ToolCommandLine::addCommand(const QString& synopsis, const QString& description) {
    m_commands.append({synopsis, description});
}

void ToolCommandLine::addOptions(const QList<QCommandLineOption>& options) {
    m_options.append(options);
}

void ToolCommandLine::addExitStatus(int code, const QString& meaning) {
    m_exitStatuses.append({code, meaning});
}

void ToolCommandLine::addSection(const QString& heading, const QString& text) {
    m_sections.append({heading, text});
}

std::optional<int> ToolCommandLine::parse(const QStringList& arguments) {
    if (!m_optionsGiven) {
        QCommandLineOption manualPageOption(ManualPageOption);
        manualPageOption.setFlags(QCommandLineOption::HiddenFromHelp);
        m_parser.addOptions(options());
        m_parser.addOption(manualPageOption);
        m_optionsGiven = true;
    }
    if (!m_parser.parse(QStringList{m_program} + arguments))
        return usageError(m_parser.errorText());
    if (m_parser.isSet(QStringLiteral("help"))) {
        print(stdout, helpText());
        return 0;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        print(stdout, versionText());
        return 0;
    }
    if (m_parser.isSet(ManualPageOption)) {
        print(stdout, manualPage());
        return 0;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (m_commands.isEmpty()) {
        if (!positional.isEmpty())
            return usageError("Unexpected argument '" + positional.first() + "'.");
        return std::nullopt;
    }
    if (positional.isEmpty())
        return usageError(QStringLiteral("No command given."));
    const auto command =
        std::find_if(m_commands.cbegin(), m_commands.cend(), [&](const Command& declared) {
            return declared.synopsis.section(' ', 0, 0) == positional.first();
        });
    if (command == m_commands.cend())
        return usageError("Unknown command '" + positional.first() + "'.");
    if (positional.size() - 1 != argumentCount(*command))
        return usageError("The command takes: " + command->synopsis);
    return std::nullopt;
}

qsizetype ToolCommandLine::argumentCount(const Command& command) {
    const QStringList words = command.synopsis.split(' ', Qt::SkipEmptyParts).mid(1);
    return std::count_if(words.cbegin(), words.cend(),
                         [](const QString& word) { return !word.startsWith('-'); });
}

int ToolCommandLine::usageError(const QString& message) const {
    print(stderr, m_program + ": " + message + '\n' + usageText() + "Try '" + m_program +
                      " --help' for more.\n");
    return UsageStatus;
}

QStringList ToolCommandLine::usages() const {
    if (!m_usages.isEmpty())
        return m_usages;
    if (m_commands.isEmpty())
        return {QStringLiteral("[options]")};
    QStringList lines;
    for (const Command& command : m_commands)
        lines << command.synopsis;
    return lines;
}

QList<QCommandLineOption> ToolCommandLine::options() const {
    return m_options + standardOptions();
}

QList<ToolCommandLine::ExitStatus> ToolCommandLine::exitStatuses() const {
    QList<ExitStatus> statuses = m_exitStatuses;
    const QString usage = QStringLiteral("The command line was not understood; the reason and the "
                                         "usage are printed on standard error.");
    const auto declared =
        std::find_if(statuses.begin(), statuses.end(),
                     [](const ExitStatus& status) { return status.code == UsageStatus; });
    if (declared == statuses.end())
        statuses.append({UsageStatus, usage});
    else
        declared->meaning = usage + ' ' + declared->meaning;
    std::stable_sort(statuses.begin(), statuses.end(),
                     [](const ExitStatus& a, const ExitStatus& b) { return a.code < b.code; });
    return statuses;
}

QString ToolCommandLine::spelling(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names())
        names << (name.size() == 1 ? "-" : "--") + name;
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += ' ' + option.valueName();
    return text;
}

QString ToolCommandLine::usageText() const {
    QString text;
    const QStringList lines = usages();
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += (i == 0 ? QStringLiteral("Usage: ") : QStringLiteral("       ")) + m_program + ' ' +
                lines[i] + '\n';
    return text;
}

QString ToolCommandLine::versionText() const {
    return m_program + ' ' + QStringLiteral(VELMORA_VERSION) + '\n';
}

QString ToolCommandLine::helpText() const {
    QString text = usageText() + '\n' + wrapped(m_summary, 0);
    if (!m_description.isEmpty())
        text += '\n' + wrapped(m_description, 0);
    if (!m_commands.isEmpty()) {
        text += QStringLiteral("\nCommands:\n");
        for (const Command& command : m_commands)
            text += "  " + command.synopsis + '\n' + wrapped(command.description, 6);
    }
    text += QStringLiteral("\nOptions:\n");
    for (const QCommandLineOption& option : options())
        text += "  " + spelling(option) + '\n' + wrapped(option.description(), 6);
    text += QStringLiteral("\nExit status:\n");
    for (const ExitStatus& status : exitStatuses())
        text += "  " + QString::number(status.code) + '\n' + wrapped(status.meaning, 6);
    for (const Section& section : m_sections)
        text += '\n' + section.heading + ":\n" + wrapped(section.text, 2);
    return text;
}

QString ToolCommandLine::manualPage() const {
    return ManualPage::render(*this);
}
