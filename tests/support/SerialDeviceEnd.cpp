#include "SerialDeviceEnd.h"

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

SerialDeviceEnd::SerialDeviceEnd(const QString& path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}

SerialDeviceEnd::~SerialDeviceEnd() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SerialDeviceEnd::send(const QByteArray& data) {
    return ::write(m_fd, data.constData(), size_t(data.size())) == data.size();
}

QByteArray SerialDeviceEnd::receive(qsizetype expected, int timeoutMs) {
    QByteArray got;
    QDeadlineTimer deadline(timeoutMs);
    while (got.size() < expected && !deadline.hasExpired()) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[256];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, n);
    }
    return got;
}
