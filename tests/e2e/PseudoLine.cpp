#include "PseudoLine.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoLine::PseudoLine(const QString& linkPath) : m_linkPath(linkPath) {
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = -1;
        return;
    }
    termios raw = {};
    ::tcgetattr(m_slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(m_slave, TCSANOW, &raw);
    ::fcntl(m_master, F_SETFL, O_NONBLOCK);
    // The program started after this must not inherit the far side, or closing it here would
    // not end the line.
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    QFile::remove(linkPath);
    QFile::link(QString::fromLocal8Bit(name), linkPath);
}

PseudoLine::~PseudoLine() {
    QFile::remove(m_linkPath);
    ::close(m_master);
    ::close(m_slave);
}

void PseudoLine::send(const QByteArray& bytes) const {
    ASSERT_EQ(::write(m_master, bytes.constData(), bytes.size()), bytes.size());
}

QByteArray PseudoLine::readCommands(int count, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_received.count('\r') < count && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{m_master, POLLIN, 0};
        if (::poll(&fd, 1, 100) <= 0)
            continue;
        char buffer[512];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0)
            m_received.append(buffer, n);
    }
    return m_received;
}
