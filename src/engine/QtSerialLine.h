#pragma once

#include "SerialLine.h"

#include <QSerialPort>
#include <memory>

// A SerialLine on a real port (or a pseudo-terminal) through QSerialPort.
class QtSerialLine : public SerialLine {
public:
    struct Settings {
        qint32 baudRate;
        QSerialPort::DataBits dataBits;
        QSerialPort::Parity parity;
        QSerialPort::StopBits stopBits;
        QSerialPort::FlowControl flowControl;
    };

    // The DSD's call-code line: 4800 baud, 8N1.
    static Settings dsdLine();
    // The pager unit's line: 9600 baud, 8N1, no flow control.
    static Settings pagerUnitLine();

    explicit QtSerialLine(const Settings& settings);
    ~QtSerialLine() override;
    QtSerialLine(const QtSerialLine&) = delete;
    QtSerialLine& operator=(const QtSerialLine&) = delete;

    bool open(const QString& port) override;
    bool isOpen() const override;
    QByteArray readAll() override;
    bool write(const QByteArray& data) override;
    void close() override;
    void setFraming(const Framing& framing) override;
    QString errorString() const override { return m_error; }
    int errorNumber() const override { return m_errorNumber; }

private:
    void onPortError(QSerialPort::SerialPortError error);
    QString failureText(QSerialPort::SerialPortError error) const;

    Settings m_settings;
    std::unique_ptr<QSerialPort> m_port;
    bool m_failed = false;
    QString m_error;
    int m_errorNumber = 0;
};
