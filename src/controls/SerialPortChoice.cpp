#include "SerialPortChoice.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSerialPortInfo>

namespace {

const QString ByIdFolder = QStringLiteral("/dev/serial/by-id");

// Digits, or anything once the text starts as a device path: other typed characters are
// discarded.
const QRegularExpression TypedPort(QStringLiteral(R"(^(\d*|/.*)$)"));
const QRegularExpression PortNumber(QStringLiteral(R"(^\d+$)"));

} // namespace

SerialPortChoice::SerialPortChoice(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(12);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setValidator(new QRegularExpressionValidator(TypedPort, this));
    connect(this, &QComboBox::activated, this, &SerialPortChoice::itemChosen);
    setDevices(devices());
}

void SerialPortChoice::setDevices(const QList<Device>& devices) {
    const QString kept = currentText();
    clear();
    for (const Device& device : devices) {
        const QString caption =
            device.description.isEmpty()
                ? device.path
                : device.path + QStringLiteral("  (") + device.description + QLatin1Char(')');
        addItem(caption, device.path);
    }
    for (int number = 1; number <= HighestPortNumber; ++number)
        addItem(QString::number(number), QString::number(number));
    // The by-id paths are long: the open list is as wide as its longest entry.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + 32);
    setPort(kept);
}

QString SerialPortChoice::port() const {
    // A listed device stands for its path, not for its caption.
    const int index = currentIndex();
    const QString text = index >= 0 && currentText() == itemText(index) ? itemData(index).toString()
                                                                        : currentText().trimmed();
    // "03" is port 3.
    if (PortNumber.match(text).hasMatch())
        return QString::number(text.toLongLong());
    return text;
}

void SerialPortChoice::setPort(const QString& port) {
    setCurrentIndex(findData(port));
    setEditText(port);
}

void SerialPortChoice::itemChosen(int index) {
    // The field holds what is remembered, not the description.
    setEditText(itemData(index).toString());
}

QString SerialPortChoice::refusal(const QString& caption, const QString& port) {
    const QString text = port.trimmed();
    if (text.startsWith(QLatin1Char('/'))) {
        if (QFileInfo::exists(text))
            return {};
        return QStringLiteral("The %1 names the device %2, which this computer does not have. "
                              "Choose one of the serial ports in the list.")
            .arg(caption, text);
    }
    if (PortNumber.match(text).hasMatch()) {
        const qlonglong number = text.toLongLong();
        if (number >= 1 && number <= HighestPortNumber)
            return {};
    }
    return QStringLiteral("The %1 must be a port number from 1 to %2 or one of this computer's "
                          "serial devices, such as /dev/ttyUSB0. '%3' is neither.")
        .arg(caption)
        .arg(HighestPortNumber)
        .arg(text);
}

QList<SerialPortChoice::Device> SerialPortChoice::devices() {
    QList<Device> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString description =
            info.description().isEmpty() ? info.manufacturer() : info.description();
        const QString stable = stablePath(info.systemLocation(), ByIdFolder);
        if (!stable.isEmpty())
            found.append({stable, description});
        found.append({info.systemLocation(), description});
    }
    return found;
}

QString SerialPortChoice::stablePath(const QString& devicePath, const QString& byIdFolder) {
    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty())
        return {};
    const QFileInfoList links =
        QDir(byIdFolder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& link : links) {
        if (link.canonicalFilePath() == device)
            return link.absoluteFilePath();
    }
    return {};
}
