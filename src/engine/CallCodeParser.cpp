#include "CallCodeParser.h"

namespace {

constexpr int NumberLength = 4;
constexpr int CodeLength = 2 + NumberLength; // without its terminator

bool isLetterN(QChar c) {
    return c == QLatin1Char('n') || c == QLatin1Char('N');
}

bool isSecondLetter(QChar c) {
    const QChar lower = c.toLower();
    return lower == QLatin1Char('c') || lower == QLatin1Char('a') || lower == QLatin1Char('n');
}

bool startsPair(const QString& text, qsizetype at) {
    return at + 1 < text.size() && isLetterN(text[at]) && isSecondLetter(text[at + 1]);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

CallCodeParser::Result CallCodeParser::parse(const QString& text) {
    Result result;
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        if (!startsPair(text, at)) {
            // A last "N" may be the first letter of a code whose rest is still on the line.
            if (at == size - 1 && isLetterN(text[at]))
                result.incomplete = text.mid(at);
            ++at;
            continue;
        }
        const qsizetype numberStart = at + 2;
        const qsizetype available = std::min<qsizetype>(NumberLength, size - numberStart);
        bool digitsOnly = true;
        for (qsizetype i = 0; i < available; ++i)
            digitsOnly = digitsOnly && isDigit(text[numberStart + i]);
        if (!digitsOnly) {
            // Status text of the unit may hold the letters; only the first is passed over, so a
            // code that begins with the second letter is still found.
            result.skipped << text.mid(at, 2 + available);
            ++at;
            continue;
        }
        if (available < NumberLength) {
            result.incomplete = text.mid(at);
            break;
        }
        result.codes << Code{text.mid(at, 2), text.mid(numberStart, NumberLength)};
        at += CodeLength;
        // The terminator is skipped unread, unless it is the first letter of the next code: two
        // codes sent without a terminator between them are both calls.
        if (at < size && !startsPair(text, at))
            ++at;
    }
    return result;
}
