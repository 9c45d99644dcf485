#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reads what a TAP paging terminal sends, in whatever pieces it arrives, as a list of events:
// the log-on prompt "ID=", the control answers, the go-ahead <ESC>[p, the forced disconnect
// <ESC><EOT>, and the numbered response texts of appendix A ("211 Page(s) Sent Successfully").
// Anything else is dropped, and no text grows without bound.
class TapReplyParser {
public:
    enum class Kind { IdPrompt, Ack, Nak, Refused, GoAhead, Disconnect, Text };
    struct Event {
        Kind kind;
        // The response text of a Text event, control characters removed.
        QString text;
        bool operator==(const Event&) const = default;
    };

    // Longest response text kept; of a longer one the end is kept.
    static constexpr int MaxTextLength = 256;

    QList<Event> parse(const QByteArray& bytes);
    void clear();

private:
    void endText(QList<Event>& events);

    QString m_text;
    bool m_escape = false;
    bool m_bracket = false;
};
