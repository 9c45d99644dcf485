// Whatever a TAP paging terminal sends, in pieces of any size and at any pace, to the reply
// parser and to the dialogue delivering a page: no crash, nothing unbounded, and the page always
// ends, accepted or not, once the terminal's time is up.
#include "TapBlock.h"
#include "TapProtocol.h"
#include "TapReplyParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TapProtocol tap{QStringLiteral("pw")};
    const QByteArray page = TapBlock::page(QStringLiteral("123"), QStringLiteral("Room 12"));
    tap.deliver(page, 0);
    qint64 now = 0;
    qsizetype written = tap.takeOutput().size();
    // Each piece starts with a byte: its length in the low five bits, the time step before it
    // in the top three (in quarters of a second).
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        now += (control >> 5) * 250;
        const size_t length = std::min<size_t>(control & 0x1f, size - at);
        tap.advance(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(length)), now,
                    true);
        at += length;
        written += tap.takeOutput().size();
        tap.takeLog();
        if (tap.takeResult().outcome != TransmitterDialogue::Outcome::Pending && tap.isIdle())
            tap.deliver(page, now);
    }
    // However the terminal behaved, every time-out has run out long before this.
    for (int step = 0; step < 64 && !tap.isIdle(); ++step) {
        now += TapProtocol::T3Ms;
        tap.advance({}, now, false);
    }
    if (!tap.isIdle() || written > qsizetype(size + 64) * page.size())
        std::abort();
    TapReplyParser parser;
    for (const TapReplyParser::Event& event :
         parser.parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        if (event.text.size() > TapReplyParser::MaxTextLength)
            std::abort();
    }
    return 0;
}
