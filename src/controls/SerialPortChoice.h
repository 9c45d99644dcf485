#pragma once

#include <QComboBox>
#include <QList>

// A serial port field: a port number typed or chosen (the machine's n-th port), or one of the
// serial devices this machine has, chosen by its device path. The drop-down lists each USB
// adapter also under its stable /dev/serial/by-id path, which stays the same when the adapter is
// plugged into another socket.
class SerialPortChoice : public QComboBox {
    Q_OBJECT
public:
    static constexpr int HighestPortNumber = 64;

    struct Device {
        QString path;
        QString description;
    };

    explicit SerialPortChoice(QWidget* parent = nullptr);

    // Replaces the listed devices (the constructor lists this machine's); the port numbers follow.
    void setDevices(const QList<Device>& devices);

    // The text to remember: a port number without leading zeros, or a device path.
    QString port() const;
    void setPort(const QString& port);

    // Empty when the text names a port (a number from 1 to 64 or an existing device path);
    // otherwise the message that refuses it, naming the field by its caption.
    static QString refusal(const QString& caption, const QString& port);

    // The serial devices of this machine, each adapter's stable path first.
    static QList<Device> devices();
    // The link in the folder that leads to the device, or the empty text when none does.
    static QString stablePath(const QString& devicePath, const QString& byIdFolder);

private:
    void itemChosen(int index);
};
