#include "PagerProtocolChoice.h"

#include "CaCommandProtocol.h"
#include "EspaProtocol.h"
#include "NameValueCollection.h"
#include "TapProtocol.h"

#include <stdexcept>

const QString PagerProtocolChoice::TapPassword = QStringLiteral("TapPassword");
const QString PagerProtocolChoice::EspaOwnAddress = QStringLiteral("EspaOwnAddress");
const QString PagerProtocolChoice::EspaPagingAddress = QStringLiteral("EspaPagingAddress");
const QString PagerProtocolChoice::EspaBeepCoding = QStringLiteral("EspaBeepCoding");
const QString PagerProtocolChoice::EspaCallType = QStringLiteral("EspaCallType");
const QString PagerProtocolChoice::DataBits = QStringLiteral("DataBits");
const QString PagerProtocolChoice::Parity = QStringLiteral("Parity");
const QString PagerProtocolChoice::Separator = QStringLiteral("|");

namespace {

char address(const QString& text, char fallback) {
    return text.size() == 1 && text.front().isDigit() ? text.front().toLatin1() : fallback;
}

} // namespace

PagerProtocolChoice::PagerProtocolChoice(qint16 protocol, const QString& options) {
    if (protocol == Tap || protocol == Espa)
        m_protocol = static_cast<Protocol>(protocol);
    NameValueCollection values;
    try {
        values.Parse(options, Separator);
    } catch (const std::out_of_range&) {
        m_error = "The pager unit protocol's options could not be read: '" + options + "'";
    }
    for (int i = 1; i <= values.Count(); ++i) {
        m_names << values.Name(i);
        m_values << values.value(i);
    }
}

QString PagerProtocolChoice::name() const {
    switch (m_protocol) {
    case Tap:
        return QStringLiteral("TAP");
    case Espa:
        return QStringLiteral("ESPA 4.4.4");
    case CaCommand:
        break;
    }
    return QStringLiteral("the CA command");
}

QString PagerProtocolChoice::option(const QString& name) const {
    const qsizetype at = m_names.indexOf(name);
    return at < 0 ? QString() : m_values.at(at);
}

std::unique_ptr<PagerProtocol> PagerProtocolChoice::create() const {
    switch (m_protocol) {
    case Tap:
        return std::make_unique<TapProtocol>(option(TapPassword));
    case Espa:
        return std::make_unique<EspaProtocol>(EspaProtocol::Options{
            address(option(EspaOwnAddress), '1'), address(option(EspaPagingAddress), '2'),
            option(EspaBeepCoding), option(EspaCallType)});
    case CaCommand:
        break;
    }
    return std::make_unique<CaCommandProtocol>();
}

SerialLine::Framing PagerProtocolChoice::framing() const {
    using LineParity = SerialLine::Framing::Parity;
    SerialLine::Framing framing;
    if (m_protocol != CaCommand)
        framing = {7, LineParity::Even};
    const QString bits = option(DataBits);
    if (bits == QLatin1String("7") || bits == QLatin1String("8"))
        framing.dataBits = bits.toInt();
    const QString parity = option(Parity).toUpper();
    if (parity == QLatin1String("N"))
        framing.parity = LineParity::None;
    else if (parity == QLatin1String("E"))
        framing.parity = LineParity::Even;
    else if (parity == QLatin1String("O"))
        framing.parity = LineParity::Odd;
    return framing;
}
