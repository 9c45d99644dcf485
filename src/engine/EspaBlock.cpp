#include "EspaBlock.h"

char EspaBlock::blockCheck(const QByteArray& afterSohUpToEtx) {
    char check = 0;
    for (const char c : afterSohUpToEtx)
        check ^= c;
    return static_cast<char>(check & 0x7f);
}

QByteArray EspaBlock::printable(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        bytes += code < 0x20 ? ' ' : code < 0x7f ? static_cast<char>(code) : '?';
    }
    return bytes;
}

QByteArray EspaBlock::build(char header, const QList<Record>& records) {
    QByteArray body(1, header);
    body += STX;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0)
            body += RS;
        body += records.at(i).identifier;
        body += US;
        body += records.at(i).data;
    }
    body += ETX;
    return SOH + body + blockCheck(body);
}

QByteArray EspaBlock::callToPager(const QString& callAddress, const QString& message,
                                  const QString& beepCoding, const QString& callType) {
    QList<Record> records{{CallAddress, printable(callAddress)},
                          {DisplayMessage, printable(message)}};
    if (!beepCoding.isEmpty())
        records << Record{BeepCoding, printable(beepCoding)};
    if (!callType.isEmpty())
        records << Record{CallType, printable(callType)};
    return build(CallToPager, records);
}

std::optional<EspaBlock::Parsed> EspaBlock::parse(const QByteArray& block) {
    // <SOH>, a header, <STX>, <ETX> and the check character at the least.
    if (block.size() < 5 || block.front() != SOH || block.at(2) != STX ||
        block.at(block.size() - 2) != ETX)
        return std::nullopt;
    const QByteArray body = block.mid(1, block.size() - 2);
    if (blockCheck(body) != (block.back() & 0x7f))
        return std::nullopt;
    Parsed parsed;
    parsed.header = body.front();
    const QByteArray text = body.mid(2, body.size() - 3);
    if (text.isEmpty())
        return parsed;
    for (const QByteArray& record : text.split(RS)) {
        if (record.size() < 2 || record.at(1) != US)
            return std::nullopt;
        parsed.records << Record{record.front(), record.mid(2)};
    }
    return parsed;
}
