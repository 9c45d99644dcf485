#include "TransmitterSimulator.h"

#include "PseudoTerminal.h"

#include <QTime>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

TransmitterSimulator::TransmitterSimulator(PseudoTerminal& line, Misbehaviour misbehaviour,
                                           Output output)
    : m_line(line), m_misbehaviour(misbehaviour), m_output(std::move(output)),
      m_notifier(line.masterFd(), QSocketNotifier::Read) {
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

QString TransmitterSimulator::visible(const QByteArray& bytes) {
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

void TransmitterSimulator::readAvailable() {
    char buffer[4096];
    ssize_t n;
    QByteArray bytes;
    while ((n = ::read(m_line.masterFd(), buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        std::fprintf(stderr, "velmora-sim: pager unit line failed, no longer listening\n");
        m_notifier.setEnabled(false);
    }
    // A transmitter that hung up hears nothing.
    if (!bytes.isEmpty() && !m_hungUp)
        received(bytes);
}

void TransmitterSimulator::answer(const QByteArray& bytes) {
    const QByteArray sent = (m_misbehaviour.garbage ? QByteArray("\x13#~\x7f?\x10") : "") + bytes;
    const auto send = [this, sent] {
        if (!m_line.write(sent))
            std::fprintf(stderr, "velmora-sim: answer not taken by the program\n");
    };
    if (m_misbehaviour.answerDelayMs > 0)
        QTimer::singleShot(m_misbehaviour.answerDelayMs, this, send);
    else
        send();
}

void TransmitterSimulator::print(const QString& text) {
    m_output(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text);
}

bool TransmitterSimulator::nakThisBlock() {
    return m_misbehaviour.nakEveryOther && (m_blocks++ % 2) == 0;
}

void TransmitterSimulator::pageTaken() {
    if (m_misbehaviour.hangUpMs <= 0 || m_hungUpOnce)
        return;
    m_hungUpOnce = true;
    QTimer::singleShot(0, this, [this] {
        hangUp();
        m_hungUp = true;
        print(QStringLiteral("hung up"));
        QTimer::singleShot(m_misbehaviour.hangUpMs, this, [this] {
            m_hungUp = false;
            print(QStringLiteral("answering again"));
        });
    });
}
