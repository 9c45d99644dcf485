#pragma once

#include <QString>

// The device behind a remembered port text: a device path stands as it is; a number n is the
// platform's n-th port, or COM<n> in the folder named by VELMORA_COM_DIR (where the simulator
// links its pseudo-terminals).
class SerialPortName {
public:
    static SerialPortName resolve(const QString& portText);

    bool isValid() const { return !m_device.isEmpty(); }
    QString device() const { return m_device; }
    // Why the text names no port; empty when it is valid.
    QString errorString() const { return m_error; }

private:
    QString m_device;
    QString m_error;
};
