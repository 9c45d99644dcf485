#pragma once

#include <QByteArray>
#include <QString>

// The program's end of a simulated serial line, opened by its device path or COM<n> link as the
// program opens it, so a test can read what the simulator sends and answer it.
class SerialDeviceEnd {
public:
    explicit SerialDeviceEnd(const QString& path);
    ~SerialDeviceEnd();
    SerialDeviceEnd(const SerialDeviceEnd&) = delete;
    SerialDeviceEnd& operator=(const SerialDeviceEnd&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // False when not every byte could be written.
    bool send(const QByteArray& data);
    // What arrives until `expected` bytes are in or the time is up.
    QByteArray receive(qsizetype expected, int timeoutMs = 3000);

private:
    int m_fd;
};
