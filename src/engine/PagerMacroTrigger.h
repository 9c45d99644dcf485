#pragma once

#include "DebugSink.h"

#include <QString>

#include <functional>

class Pause;
class PagerUnitLink;
class SerialLine;
class clsPagerMacro;

// Fires the stored macros: a pager-unit macro as a page behind those already queued, followed by
// a one-second wait in which other events (scans, ticks, another macro) may run; a DSD macro raw
// to the DSD line.
class PagerMacroTrigger {
public:
    PagerMacroTrigger(clsPagerMacro& macros, PagerUnitLink& pagerUnit, SerialLine& dsdLine,
                      Pause& pause, DebugSink debug);

    // The DSD port text, as named in the debug line of a DSD macro.
    void setDsdPort(const QString& portText) { m_dsdPort = portText; }
    // Shows (true) and hides (false) the window's "Page Sent" sign around a pager-unit macro.
    void setPageSentSign(std::function<void(bool visible)> sign) { m_sign = std::move(sign); }

    // Fires the enabled macro with that ID; an unknown or disabled one does nothing.
    void TriggerPagerMacro(qint32 id);
    // Fires, in collection order, every enabled macro triggered by the call point on a call
    // (activateOn 0) or on its cancel (1).
    void triggerCallPointMacros(qint32 callPointNumber, qint16 activateOn);

private:
    void showSign(bool visible) const;

    clsPagerMacro& m_macros;
    PagerUnitLink& m_pagerUnit;
    SerialLine& m_dsdLine;
    Pause& m_pause;
    DebugSink m_debug;
    QString m_dsdPort;
    std::function<void(bool)> m_sign;
};
