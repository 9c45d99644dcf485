#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>

class PseudoTerminal;

// A simulated paging transmitter on the master side of a pseudo-terminal: it reads what the
// program writes, hands it to the protocol's own reading, and sends that protocol's answers.
// It can be told to misbehave the ways real transmitters do, for the tests.
class TransmitterSimulator : public QObject {
public:
    using Output = std::function<void(const QString& line)>;

    struct Misbehaviour {
        // Every other page block is answered with a negative acknowledgement.
        bool nakEveryOther = false;
        // Each answer leaves this much later.
        int answerDelayMs = 0;
        // Noise goes on the line before each answer.
        bool garbage = false;
        // After the first page it takes, the transmitter hangs up and falls silent this long.
        int hangUpMs = 0;
    };

    TransmitterSimulator(PseudoTerminal& line, Misbehaviour misbehaviour, Output output);

    // The bytes as printed: CR as <cr>, LF as <lf>, other control bytes as <hh>.
    static QString visible(const QByteArray& bytes);

protected:
    virtual void received(const QByteArray& bytes) = 0;
    // Sends an answer, as late and as noisy as the misbehaviour says.
    void answer(const QByteArray& bytes);
    void print(const QString& text);
    // For the page blocks: true when this one is to be refused as garbled.
    bool nakThisBlock();
    // Called once a page was taken; starts the hang-up where one is asked for.
    void pageTaken();
    bool isHungUp() const { return m_hungUp; }
    // What the transmitter does when it hangs up, before it falls silent.
    virtual void hangUp() {}
    // Cap codes starting with this are unknown to the simulated transmitter.
    static bool isUnknownPager(const QByteArray& capCode) { return capCode.startsWith("99"); }

    PseudoTerminal& m_line;
    const Misbehaviour m_misbehaviour;

private:
    void readAvailable();

    Output m_output;
    QSocketNotifier m_notifier;
    int m_blocks = 0;
    bool m_hungUp = false;
    bool m_hungUpOnce = false;
};
