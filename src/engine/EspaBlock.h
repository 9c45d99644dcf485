#pragma once

#include "AsciiControl.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The data blocks of ESPA 4.4.4 (section 4): <SOH>, the header (the block type), <STX>, records
// of an identifier, <US> and data separated by <RS>, <ETX> and the block check character.
class EspaBlock : public AsciiControl {
public:
    // Section 4.2's headers used here.
    static constexpr char CallToPager = '1';
    static constexpr char StatusInformation = '2';
    // Section 4.3's record identifiers used here.
    static constexpr char CallAddress = '1';
    static constexpr char DisplayMessage = '2';
    static constexpr char BeepCoding = '3';
    static constexpr char CallType = '4';
    static constexpr char CallStatus = '7';

    struct Record {
        char identifier;
        QByteArray data;
        bool operator==(const Record&) const = default;
    };
    struct Parsed {
        char header = 0;
        QList<Record> records;
    };

    // Section 4.1: the modulo-2 sum of every character after <SOH> up to and including <ETX>,
    // so that the longitudinal parity including the check character is even.
    static char blockCheck(const QByteArray& afterSohUpToEtx);

    // A block of the header and records, <SOH> to the check character. Record data outside the
    // printable 7-bit characters is replaced ('?', or a space for control characters), since
    // the line carries 7 bits and control characters frame the block.
    static QByteArray build(char header, const QList<Record>& records);
    // A call to pager: the call address (the pager's cap code), the display message and,
    // where given, the beep coding and the call type.
    static QByteArray callToPager(const QString& callAddress, const QString& message,
                                  const QString& beepCoding, const QString& callType);
    // Reads a whole block (<SOH> to the check character); nothing when its check character
    // does not match or it is not framed as a block.
    static std::optional<Parsed> parse(const QByteArray& block);

private:
    static QByteArray printable(const QString& text);
};
