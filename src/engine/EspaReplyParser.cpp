#include "EspaReplyParser.h"

void EspaReplyParser::clear() {
    m_block.clear();
    m_phase = Phase::Between;
    m_address = 0;
}

QList<EspaReplyParser::Event> EspaReplyParser::parse(const QByteArray& bytes) {
    QList<Event> events;
    for (const char raw : bytes) {
        // Seven data bits: a parity bit left in place must not change a character.
        const char c = static_cast<char>(raw & 0x7f);
        if (m_phase == Phase::CheckCharacter) {
            // The check character may have any value, a control character's too.
            m_block += c;
            m_phase = Phase::Between;
            const std::optional<EspaBlock::Parsed> parsed = EspaBlock::parse(m_block);
            m_block.clear();
            if (parsed)
                events << Event{Kind::Block, 0, *parsed};
            else
                events << Event{Kind::BadBlock, 0, {}};
            continue;
        }
        if (c == EspaBlock::SOH) {
            // A new block, also when an earlier one never ended.
            m_block = QByteArray(1, c);
            m_phase = Phase::InBlock;
            continue;
        }
        if (m_phase == Phase::InBlock) {
            m_block += c;
            if (c == EspaBlock::ETX)
                m_phase = Phase::CheckCharacter;
            else if (m_block.size() > MaxBlockLength)
                clear();
            continue;
        }
        switch (c) {
        case EspaBlock::ACK:
            events << Event{Kind::Ack, 0, {}};
            break;
        case EspaBlock::NAK:
            events << Event{Kind::Nak, 0, {}};
            break;
        case EspaBlock::EOT:
            events << Event{Kind::Eot, 0, {}};
            break;
        case EspaBlock::ENQ:
            if (m_address != 0)
                events << Event{Kind::Select, m_address, {}};
            break;
        default:
            break;
        }
        // Section 3.1: the addresses are the characters '0' to '9'.
        m_address = c >= '0' && c <= '9' ? c : 0;
    }
    return events;
}
