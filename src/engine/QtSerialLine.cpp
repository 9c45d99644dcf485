#include "QtSerialLine.h"

#include "SerialPortName.h"

QtSerialLine::Settings QtSerialLine::dsdLine() {
    return {4800, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
            QSerialPort::NoFlowControl};
}

QtSerialLine::Settings QtSerialLine::pagerUnitLine() {
    return {9600, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
            QSerialPort::NoFlowControl};
}

void QtSerialLine::setFraming(const Framing& framing) {
    m_settings.dataBits = static_cast<QSerialPort::DataBits>(framing.dataBits);
    m_settings.parity = framing.parity == Framing::Parity::Even  ? QSerialPort::EvenParity
                        : framing.parity == Framing::Parity::Odd ? QSerialPort::OddParity
                                                                 : QSerialPort::NoParity;
}

QtSerialLine::QtSerialLine(const Settings& settings)
    : m_settings(settings), m_port(std::make_unique<QSerialPort>()) {
    QObject::connect(m_port.get(), &QSerialPort::errorOccurred, m_port.get(),
                     [this](QSerialPort::SerialPortError error) { onPortError(error); });
}

QtSerialLine::~QtSerialLine() = default;

bool QtSerialLine::open(const QString& port) {
    close();
    m_error.clear();
    m_errorNumber = 0;
    const SerialPortName name = SerialPortName::resolve(port);
    if (!name.isValid()) {
        m_error = name.errorString();
        m_errorNumber = QSerialPort::DeviceNotFoundError;
        return false;
    }
    // Set by path, so pseudo-terminals open as well as the platform's own ports.
    m_port->setPortName(name.device());
    m_port->setBaudRate(m_settings.baudRate);
    m_port->setDataBits(m_settings.dataBits);
    m_port->setParity(m_settings.parity);
    m_port->setStopBits(m_settings.stopBits);
    m_port->setFlowControl(m_settings.flowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString();
        m_errorNumber = m_port->error();
        return false;
    }
    return true;
}

bool QtSerialLine::isOpen() const {
    return !m_failed && m_port->isOpen();
}

QByteArray QtSerialLine::readAll() {
    if (!isOpen())
        return {};
    // Fetch what the system holds now, so a read sees everything received even when no event
    // has run since the bytes arrived. Nothing waiting only gives a timeout, which is ignored.
    m_port->waitForReadyRead(0);
    if (!isOpen())
        return {};
    return m_port->readAll();
}

bool QtSerialLine::write(const QByteArray& data) {
    if (!isOpen())
        return false;
    if (m_port->write(data) != data.size())
        return false;
    // Hand the bytes to the system now rather than at the next event.
    m_port->flush();
    return !m_failed;
}

void QtSerialLine::close() {
    m_failed = false;
    if (m_port->isOpen())
        m_port->close();
}

QString QtSerialLine::failureText(QSerialPort::SerialPortError error) const {
    // The port's own text alone can be a stale system message; name the port and what failed.
    const char* what = error == QSerialPort::ReadError       ? "reading failed"
                       : error == QSerialPort::WriteError    ? "writing failed"
                       : error == QSerialPort::ResourceError ? "the device is no longer available"
                                                             : "the line failed";
    return QStringLiteral("%1: %2 (%3)")
        .arg(m_port->portName(), QLatin1String(what), m_port->errorString());
}

void QtSerialLine::onPortError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !isOpen())
        return;
    // A dead line keeps reporting the same error at every event until it is closed. Stop using it
    // at once; the port itself is closed after the signal has returned, since QSerialPort is in
    // the middle of its own notification here.
    m_failed = true;
    m_error = failureText(error);
    m_errorNumber = error;
    QSerialPort* port = m_port.get();
    QMetaObject::invokeMethod(
        port,
        [this, port] {
            if (!m_failed)
                return;
            port->close();
            m_failed = false;
            reportFailure(m_error);
        },
        Qt::QueuedConnection);
}
