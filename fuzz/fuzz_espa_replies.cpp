// Whatever an ESPA 4.4.4 paging system sends, in pieces of any size and at any pace, to the
// reply parser and to the dialogue delivering a page: no crash, every block the parser accepts
// has a matching check character, and the page always ends once the paging system's time is up.
#include "EspaBlock.h"
#include "EspaProtocol.h"
#include "EspaReplyParser.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EspaProtocol espa{{'1', '2', QStringLiteral("1"), QStringLiteral("3")}};
    const QByteArray block =
        espa.command(QStringLiteral("123"), QStringLiteral("Room 12")).toLatin1();
    espa.deliver(block, 0);
    qint64 now = 0;
    size_t at = 0;
    while (at < size) {
        const uint8_t control = data[at++];
        now += (control >> 5) * 250;
        const size_t length = std::min<size_t>(control & 0x1f, size - at);
        espa.advance(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(length)), now,
                     true);
        at += length;
        espa.takeOutput();
        espa.takeLog();
        if (espa.takeResult().outcome != TransmitterDialogue::Outcome::Pending && espa.isIdle())
            espa.deliver(block, now);
    }
    for (int step = 0; step < 64 && !espa.isIdle(); ++step) {
        now += EspaProtocol::ResponseTimeoutMs;
        espa.advance({}, now, false);
    }
    if (!espa.isIdle())
        std::abort();
    EspaReplyParser parser;
    for (const EspaReplyParser::Event& event :
         parser.parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        if (event.kind == EspaReplyParser::Kind::Block &&
            !EspaBlock::parse(EspaBlock::build(event.block.header, event.block.records)))
            std::abort();
    }
    return 0;
}
