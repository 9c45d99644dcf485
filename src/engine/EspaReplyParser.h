#pragma once

#include "EspaBlock.h"

#include <QByteArray>
#include <QList>

// Reads what an ESPA 4.4.4 station sends, in whatever pieces it arrives, as a list of events: the
// transmission control characters, an address with <ENQ> (a select), and whole data blocks with
// their check character tested. Anything else is dropped, and no block grows without bound.
class EspaReplyParser {
public:
    enum class Kind { Ack, Nak, Eot, Select, Block, BadBlock };
    struct Event {
        Kind kind;
        // The address of a Select.
        char address = 0;
        // The contents of a Block.
        EspaBlock::Parsed block;
    };

    // Longest block taken; a longer one is dropped as garbage.
    static constexpr int MaxBlockLength = 512;

    QList<Event> parse(const QByteArray& bytes);
    void clear();

private:
    enum class Phase { Between, InBlock, CheckCharacter };
    QByteArray m_block;
    Phase m_phase = Phase::Between;
    char m_address = 0;
};
