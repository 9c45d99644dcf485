#pragma once

#include "SerialLine.h"

#include <QString>
#include <QStringList>

#include <memory>

class PagerProtocol;

// The pager unit protocol the settings row names (`PagerProtocol`: 0 the "CA" command, 1 TAP,
// 2 ESPA 4.4.4) with its options (`PagerProtocolOptions`, name|value pairs) and the character
// frame its transmitter expects. Read once at start, like the ports.
class PagerProtocolChoice {
public:
    enum Protocol : qint16 { CaCommand = 0, Tap = 1, Espa = 2 };

    // The option names in the options text.
    static const QString TapPassword;
    static const QString EspaOwnAddress;
    static const QString EspaPagingAddress;
    static const QString EspaBeepCoding;
    static const QString EspaCallType;
    static const QString DataBits;
    static const QString Parity;
    static const QString Separator;

    // An unknown protocol number is the "CA" command; an options text that cannot be read gives
    // every option its default, and errorString() says so.
    PagerProtocolChoice(qint16 protocol, const QString& options);

    Protocol protocol() const { return m_protocol; }
    // "the CA command", "TAP", "ESPA 4.4.4".
    QString name() const;
    QString option(const QString& name) const;
    QString errorString() const { return m_error; }

    std::unique_ptr<PagerProtocol> create() const;
    // TAP's section 2.0 and ESPA's section 2.1 ask for 7 data bits and even parity; the "CA"
    // command keeps 8N1. The options DataBits (7, 8) and Parity (N, E, O) override either.
    SerialLine::Framing framing() const;

private:
    Protocol m_protocol = CaCommand;
    QStringList m_names;
    QStringList m_values;
    QString m_error;
};
