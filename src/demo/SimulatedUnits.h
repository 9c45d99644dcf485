#pragma once

#include "PseudoTerminal.h"
#include "TransmitterSimulatorFactory.h"

#include <QObject>
#include <QString>

#include <memory>

// The demo's DSD and pager unit: the simulator's two pseudo-terminals, which the program opens by
// their device paths, so no real port and no COM<n> link is involved.
class SimulatedUnits : public QObject {
    Q_OBJECT
public:
    // The pager unit speaks the protocol of the options, the "CA" command unless told otherwise.
    explicit SimulatedUnits(const TransmitterSimulatorFactory::Options& transmitter = {});
    ~SimulatedUnits() override;

    bool isValid() const;
    QString errorString() const;
    // The devices the program opens: the DSD's line and the pager unit's line.
    QString dsdDevice() const { return m_dsd.slaveName(); }
    QString pagerUnitDevice() const { return m_pagerUnit.slaveName(); }

    // Sends a call code ("NN0101") on the DSD line, with its terminating carriage return.
    bool sendCode(const QString& code);

signals:
    // One command the pager unit received: "HH:mm:ss TEXT", control characters made visible.
    void pagerUnitReceived(const QString& line);

private:
    PseudoTerminal m_dsd;
    PseudoTerminal m_pagerUnit;
    std::unique_ptr<TransmitterSimulator> m_pagerSimulator;
};
