#include "SerialPortName.h"

#include <QDir>

SerialPortName SerialPortName::resolve(const QString& portText) {
    SerialPortName name;
    const QString text = portText.trimmed();
    if (text.startsWith(QLatin1Char('/'))) {
        name.m_device = text;
        return name;
    }
    // The port number is kept as a 16-bit integer; anything else names no port.
    bool isNumber = false;
    const short number = text.toShort(&isNumber);
    if (!isNumber || number < 1) {
        name.m_error =
            QStringLiteral("'%1' is not a port number (1 or more) or a device path").arg(portText);
        return name;
    }
    const QString comDir = qEnvironmentVariable("VELMORA_COM_DIR");
    name.m_device = comDir.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(number - 1)
                                     : QDir(comDir).filePath(QStringLiteral("COM%1").arg(number));
    return name;
}
