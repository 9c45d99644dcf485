#include "ManualPage.h"

#include "ToolCommandLine.h"

#include <QStringList>

namespace {

// Paragraphs of the declaration become roff paragraphs.
QString paragraphs(const QString& text) {
    QStringList result;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n")))
        result << ManualPage::escaped(paragraph.simplified());
    return result.join(QStringLiteral("\n.PP\n")) + '\n';
}

QString entry(const QString& term, const QString& text) {
    return ".TP\n.B " + ManualPage::escaped(term) + '\n' + paragraphs(text);
}

} // namespace

QString ManualPage::escaped(const QString& text) {
    QString result = text;
    result.replace('\\', QStringLiteral("\\e")).replace('-', QStringLiteral("\\-"));
    QStringList lines = result.split('\n');
    for (QString& line : lines) {
        if (line.startsWith('.') || line.startsWith('\''))
            line.prepend(QStringLiteral("\\&"));
    }
    return lines.join('\n');
}

QString ManualPage::render(const ToolCommandLine& commandLine) {
    const QString program = commandLine.program();
    QString page = ".TH " + escaped(program.toUpper()) + " 1 \"\" \"" +
                   escaped(commandLine.versionText().trimmed()) + "\" \"Velmora\"\n";
    page += ".SH NAME\n" + escaped(program) + " \\- " + escaped(commandLine.summary()) + '\n';
    page += QStringLiteral(".SH SYNOPSIS\n");
    const QStringList usages = commandLine.usages();
    for (qsizetype i = 0; i < usages.size(); ++i)
        page += (i > 0 ? QStringLiteral(".br\n") : QString()) + ".B " + escaped(program) + '\n' +
                escaped(usages[i]) + '\n';
    page += ".SH DESCRIPTION\n" + paragraphs(commandLine.summary());
    if (!commandLine.description().isEmpty())
        page += ".PP\n" + paragraphs(commandLine.description());
    if (!commandLine.commands().isEmpty()) {
        page += QStringLiteral(".SH COMMANDS\n");
        for (const ToolCommandLine::Command& command : commandLine.commands())
            page += entry(command.synopsis, command.description);
    }
    page += QStringLiteral(".SH OPTIONS\n");
    for (const QCommandLineOption& option : commandLine.options())
        page += entry(ToolCommandLine::spelling(option), option.description());
    page += QStringLiteral(".SH \"EXIT STATUS\"\n");
    for (const ToolCommandLine::ExitStatus& status : commandLine.exitStatuses())
        page += entry(QString::number(status.code), status.meaning);
    for (const ToolCommandLine::Section& section : commandLine.sections())
        page += ".SH \"" + escaped(section.heading.toUpper()) + "\"\n" + paragraphs(section.text);
    return page;
}
