#include "TapReplyParser.h"

#include "TapBlock.h"

void TapReplyParser::clear() {
    m_text.clear();
    m_escape = false;
    m_bracket = false;
}

void TapReplyParser::endText(QList<Event>& events) {
    const QString text = m_text.trimmed();
    m_text.clear();
    if (!text.isEmpty())
        events << Event{Kind::Text, text};
}

QList<TapReplyParser::Event> TapReplyParser::parse(const QByteArray& bytes) {
    QList<Event> events;
    for (const char raw : bytes) {
        // The line carries seven bits; a parity bit left in place must not change a character.
        const char c = static_cast<char>(raw & 0x7f);
        if (m_bracket) {
            m_bracket = false;
            if (c == 'p') {
                endText(events);
                events << Event{Kind::GoAhead, {}};
                continue;
            }
        }
        if (m_escape) {
            m_escape = false;
            if (c == TapBlock::EOT) {
                endText(events);
                events << Event{Kind::Disconnect, {}};
                continue;
            }
            if (c == '[') {
                m_bracket = true;
                continue;
            }
        }
        switch (c) {
        case TapBlock::ESC:
            m_escape = true;
            break;
        case TapBlock::ACK:
            endText(events);
            events << Event{Kind::Ack, {}};
            break;
        case TapBlock::NAK:
            endText(events);
            events << Event{Kind::Nak, {}};
            break;
        case TapBlock::RS:
            endText(events);
            events << Event{Kind::Refused, {}};
            break;
        case TapBlock::CR:
        case TapBlock::LF:
            endText(events);
            break;
        default:
            if (c < 0x20 || c == 0x7f)
                break;
            // Endless garbage keeps only its tail, where a prompt may still be found.
            if (m_text.size() >= MaxTextLength)
                m_text.remove(0, 1);
            m_text += QLatin1Char(c);
            // The terminal sends "ID=" and waits for the log-on without ending the line.
            if (m_text.endsWith(QLatin1String("ID="))) {
                m_text.chop(3);
                endText(events);
                events << Event{Kind::IdPrompt, {}};
            }
        }
    }
    return events;
}
