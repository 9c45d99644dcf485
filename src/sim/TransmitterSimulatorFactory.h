#pragma once

#include "TransmitterSimulator.h"

#include <QStringList>

#include <memory>

class PagerProtocolChoice;

// The simulated transmitter for a protocol name ("ca", "tap", "espa"), as velmora-sim and the
// demo choose it.
class TransmitterSimulatorFactory {
public:
    struct Options {
        QString protocol = QStringLiteral("ca");
        // The "CA" pager unit answers "Page Sent".
        bool acknowledge = false;
        QByteArray tapPassword;
        // The ESPA paging system reports each page's call status.
        bool espaStatus = false;
        TransmitterSimulator::Misbehaviour misbehaviour;
    };

    static QStringList protocols();
    // The transmitter that speaks the protocol the settings chose, as the demo plays it.
    static Options forChoice(const PagerProtocolChoice& choice);
    // The misbehaviour names: "nak", "late", "garbage", "hang-up". False for an unknown one.
    static bool addMisbehaviour(const QString& name, TransmitterSimulator::Misbehaviour& into);
    // Null for an unknown protocol.
    static std::unique_ptr<TransmitterSimulator>
    create(const Options& options, PseudoTerminal& line, TransmitterSimulator::Output output);
};
