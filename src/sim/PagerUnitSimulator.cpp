#include "PagerUnitSimulator.h"

#include "PseudoTerminal.h"

#include <cstdio>

PagerUnitSimulator::PagerUnitSimulator(PseudoTerminal& line, bool acknowledge, Output output)
    : TransmitterSimulator(line, {}, std::move(output)), m_acknowledge(acknowledge) {
    m_partialTimer.setSingleShot(true);
    m_partialTimer.setInterval(1000);
    connect(&m_partialTimer, &QTimer::timeout, this,
            [this] { print(visible(std::exchange(m_pending, {}))); });
}

void PagerUnitSimulator::received(const QByteArray& bytes) {
    m_pending += bytes;
    qsizetype end;
    while ((end = m_pending.indexOf('\r')) >= 0) {
        print(visible(m_pending.left(end + 1)));
        m_pending.remove(0, end + 1);
        if (m_acknowledge && !m_line.write("Page Sent\r"))
            std::fprintf(stderr, "velmora-sim: acknowledgement not taken by the program\n");
    }
    if (m_pending.isEmpty())
        m_partialTimer.stop();
    else
        m_partialTimer.start();
}
