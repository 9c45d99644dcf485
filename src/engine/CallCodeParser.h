#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The grammar of the DSD's call codes: two letters, four digits and a terminator. Parsing is kept
// apart from acting on the codes, so that what is left over for the next scan is settled before a
// code's macro lets other events (another scan among them) run.
class CallCodeParser {
public:
    struct Code {
        QString letters; // as received, case kept
        QString number;  // the four digits
    };

    struct Result {
        QList<Code> codes;
        // The start of a code still in transit; it belongs in front of the next scan's text.
        QString incomplete;
        // Letter pairs that no call-point number followed; each was skipped.
        QStringList skipped;
    };

    static Result parse(const QString& text);
};
