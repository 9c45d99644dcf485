#include "TapTransmitterSimulator.h"

#include "TapBlock.h"

namespace {
const QByteArray ackLine("\x06\r");
const QByteArray nakLine("\x15\r");
} // namespace

TapTransmitterSimulator::TapTransmitterSimulator(PseudoTerminal& line, QByteArray password,
                                                 Misbehaviour misbehaviour, Output output)
    : TransmitterSimulator(line, misbehaviour, std::move(output)), m_password(std::move(password)) {
}

void TapTransmitterSimulator::received(const QByteArray& bytes) {
    for (const char c : bytes)
        m_input += static_cast<char>(c & 0x7f);
    while (takeOne()) {
    }
}

void TapTransmitterSimulator::hangUp() {
    answer(QByteArray("\x1b\x04\r"));
    m_state = State::Idle;
    m_input.clear();
}

bool TapTransmitterSimulator::takeOne() {
    if (m_state == State::Ready && m_input.startsWith(TapBlock::STX)) {
        qsizetype end = 1;
        while (end < m_input.size() && m_input.at(end) != TapBlock::ETX &&
               m_input.at(end) != TapBlock::US && m_input.at(end) != TapBlock::ETB)
            ++end;
        if (end + 4 >= m_input.size())
            return false;
        const QByteArray whole = m_input.left(end + 5);
        m_input.remove(0, end + 5);
        block(whole);
        return true;
    }
    const qsizetype cr = m_input.indexOf(TapBlock::CR);
    if (cr < 0)
        return false;
    const QByteArray line = m_input.left(cr);
    m_input.remove(0, cr + 1);
    if (m_state == State::Idle && line.isEmpty()) {
        answer("ID=");
        m_state = State::LogOn;
    } else if (m_state == State::LogOn && line.startsWith("\x1bPG1")) {
        if (line.mid(4) == m_password) {
            answer("110 1.8\r" + ackLine + "\x1b[p\r");
            m_state = State::Ready;
        } else {
            answer(nakLine);
        }
    } else if (m_state == State::Ready && line == QByteArray(1, TapBlock::EOT)) {
        answer("115 Goodbye\r\x1b\x04\r");
        m_state = State::Idle;
    }
    // Anything else, a stray <CR> between blocks say, is not answered.
    return true;
}

void TapTransmitterSimulator::block(const QByteArray& block) {
    const QByteArray upToTerminator = block.left(block.size() - 4);
    if (block.back() != TapBlock::CR ||
        TapBlock::checksum(upToTerminator) != block.mid(block.size() - 4, 3)) {
        answer("514 Checksum Error\r" + nakLine);
        return;
    }
    if (nakThisBlock()) {
        answer("514 Checksum Error\r" + nakLine);
        return;
    }
    m_fields += upToTerminator.mid(1, upToTerminator.size() - 2);
    if (upToTerminator.back() == TapBlock::US) {
        answer(ackLine);
        return;
    }
    const QByteArrayList fields = std::exchange(m_fields, {}).split(TapBlock::CR);
    const QByteArray pagerId = fields.value(0);
    if (isUnknownPager(pagerId)) {
        answer("511 Invalid pager ID\r\x1e\r");
        return;
    }
    print("TAP " + QString::fromLatin1(pagerId) + ": " + visible(fields.value(1)));
    answer("211 Page(s) Sent Successfully\r" + ackLine);
    pageTaken();
}
