#pragma once

#include <QString>

class ToolCommandLine;

// A program's manual page in roff (man(7)), section 1, written from the declaration of its
// command line: the same usage, commands, options, exit statuses and notes as its --help.
class ManualPage {
public:
    static QString render(const ToolCommandLine& commandLine);

    // Text made safe for roff: backslashes and hyphens escaped, no line starting with a control
    // character.
    static QString escaped(const QString& text);
};
