#include "LineReader.h"

#include <cerrno>
#include <unistd.h>

LineReader::LineReader(int fd, LineHandler onLine, EndHandler onEnd)
    : m_fd(fd), m_notifier(fd, QSocketNotifier::Read), m_onLine(std::move(onLine)),
      m_onEnd(std::move(onEnd)) {
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

void LineReader::readAvailable() {
    // One read per notification: the descriptor is shared with the shell and stays blocking.
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        m_notifier.setEnabled(false);
        if (!m_pending.isEmpty())
            m_onLine(std::exchange(m_pending, {}));
        m_onEnd();
        return;
    }
    m_pending.append(buffer, n);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_onLine(line);
    }
}
