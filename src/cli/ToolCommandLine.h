#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of one Velmora program, declared once: its usage lines, commands, options,
// exit statuses and notes. The same declaration parses the arguments, prints --help and
// --version, answers a line it does not understand with the usage and status 2, and writes the
// manual page (--manual-page), so the three can never say different things.
class ToolCommandLine {
public:
    struct Command {
        // The command word and its arguments: "backup PATH FILE".
        QString synopsis;
        QString description;
    };
    struct ExitStatus {
        int code;
        QString meaning;
    };
    struct Section {
        QString heading;
        QString text;
    };

    // The status of a command line that was not understood.
    static constexpr int UsageStatus = 2;

    ToolCommandLine(const QString& program, const QString& summary);

    // One way to call the program, after its name ("--db PATH --out FILE"). Without any, the
    // usage lines are the commands' synopses, or "[options]" for a program without commands.
    void addUsage(const QString& line);
    // Paragraphs after the summary, separated by empty lines.
    void setDescription(const QString& text);
    // A command word the program takes as its first argument, then its arguments in capitals,
    // each one required, then the options it alone takes ("import PATH FILE --bulk|--modify").
    // The parse refuses an unknown command word and a wrong number of arguments; a program
    // without commands refuses every argument that is not an option.
    void addCommand(const QString& synopsis, const QString& description);
    void addOptions(const QList<QCommandLineOption>& options);
    // A status the program ends with. A meaning given for 2 follows the usage status's own.
    void addExitStatus(int code, const QString& meaning);
    // A titled note at the end of the help and of the manual page ("Files", "Environment").
    void addSection(const QString& heading, const QString& text);

    // Parses the arguments after the program's name; the declaration is complete by then. Empty
    // when the program goes on; otherwise the status to end with at once: 0 after --help, --version
    // or --manual-page (printed on standard output), 2 after a line it does not understand (the
    // reason and the usage printed on standard error).
    std::optional<int> parse(const QStringList& arguments);
    // For what the program itself refuses after parsing: prints "program: message" and the usage
    // on standard error and returns 2.
    int usageError(const QString& message) const;

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    QString value(const QString& name) const { return m_parser.value(name); }
    // Every value of an option given more than once.
    QStringList values(const QString& name) const { return m_parser.values(name); }
    // The command word first, when the program has commands.
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

    QString helpText() const;
    QString usageText() const;
    QString versionText() const;
    // The manual page in roff, section 1.
    QString manualPage() const;

    const QString& program() const { return m_program; }
    const QString& summary() const { return m_summary; }
    const QString& description() const { return m_description; }
    QStringList usages() const;
    const QList<Command>& commands() const { return m_commands; }
    // The program's own options followed by --help and --version.
    QList<QCommandLineOption> options() const;
    // Sorted by code, the usage status among them.
    QList<ExitStatus> exitStatuses() const;
    const QList<Section>& sections() const { return m_sections; }

    // "--db PATH" or "-h, --help": how an option is written.
    static QString spelling(const QCommandLineOption& option);

private:
    static qsizetype argumentCount(const Command& command);

    QString m_program;
    QString m_summary;
    QString m_description;
    QStringList m_usages;
    QList<Command> m_commands;
    QList<QCommandLineOption> m_options;
    QList<ExitStatus> m_exitStatuses;
    QList<Section> m_sections;
    QCommandLineParser m_parser;
    // The parser learns the options at the first parse, once.
    bool m_optionsGiven = false;
};
