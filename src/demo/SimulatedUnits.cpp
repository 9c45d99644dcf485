#include "SimulatedUnits.h"

SimulatedUnits::SimulatedUnits(const TransmitterSimulatorFactory::Options& transmitter) {
    if (m_pagerUnit.isValid())
        m_pagerSimulator = TransmitterSimulatorFactory::create(
            transmitter, m_pagerUnit,
            [this](const QString& line) { emit pagerUnitReceived(line); });
}

SimulatedUnits::~SimulatedUnits() = default;

bool SimulatedUnits::isValid() const {
    return m_dsd.isValid() && m_pagerUnit.isValid();
}

QString SimulatedUnits::errorString() const {
    return m_dsd.isValid() ? m_pagerUnit.errorString() : m_dsd.errorString();
}

bool SimulatedUnits::sendCode(const QString& code) {
    return m_dsd.write(code.toLatin1() + '\r');
}
