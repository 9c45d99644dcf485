#include "PagerUnitSimulator.h"

#include "PseudoTerminal.h"

#include <QTime>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

PagerUnitSimulator::PagerUnitSimulator(PseudoTerminal& line, bool acknowledge, Output output)
    : m_line(line), m_acknowledge(acknowledge), m_output(std::move(output)),
      m_notifier(line.masterFd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
    m_partialTimer.setSingleShot(true);
    m_partialTimer.setInterval(1000);
    connect(&m_partialTimer, &QTimer::timeout, this,
            [this] { print(std::exchange(m_pending, {})); });
}

QString PagerUnitSimulator::visible(const QByteArray& bytes) {
    QString text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r')
            text += QStringLiteral("<cr>");
        else if (byte == '\n')
            text += QStringLiteral("<lf>");
        else if (byte < 0x20 || byte == 0x7f)
            text += QStringLiteral("<%1>").arg(byte, 2, 16, QLatin1Char('0'));
        else
            text += QChar::fromLatin1(c);
    }
    return text;
}

void PagerUnitSimulator::readAvailable() {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(m_line.masterFd(), buffer, sizeof buffer)) > 0)
        m_pending.append(buffer, n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        std::fprintf(stderr, "velmora-sim: pager unit line failed, no longer listening\n");
        m_notifier.setEnabled(false);
    }
    qsizetype end;
    while ((end = m_pending.indexOf('\r')) >= 0) {
        print(m_pending.left(end + 1));
        m_pending.remove(0, end + 1);
        if (m_acknowledge && !m_line.write("Page Sent\r"))
            std::fprintf(stderr, "velmora-sim: acknowledgement not taken by the program\n");
    }
    if (m_pending.isEmpty())
        m_partialTimer.stop();
    else
        m_partialTimer.start();
}

void PagerUnitSimulator::print(const QByteArray& bytes) {
    m_output(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + visible(bytes));
}
