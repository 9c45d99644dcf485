#include "PagerMacroTrigger.h"

#include "PagerUnitLink.h"
#include "Pause.h"
#include "SerialLine.h"
#include "clsPagerMacro.h"

#include <vector>

PagerMacroTrigger::PagerMacroTrigger(clsPagerMacro& macros, PagerUnitLink& pagerUnit,
                                     SerialLine& dsdLine, Pause& pause, DebugSink debug)
    : m_macros(macros), m_pagerUnit(pagerUnit), m_dsdLine(dsdLine), m_pause(pause),
      m_debug(std::move(debug)) {}

void PagerMacroTrigger::showSign(bool visible) const {
    if (m_sign)
        m_sign(visible);
}

void PagerMacroTrigger::TriggerPagerMacro(qint32 id) {
    const int index = m_macros.IndexOfID(id);
    if (index < 0)
        return;
    // Read everything first: the wait below may run code that moves the collection's cursor or
    // reloads it.
    const clsPagerMacroItem& macro = m_macros.Items(index);
    if (!macro.Enabled())
        return;
    const QString text = macro.Macro1();
    const QString capCode = macro.PagerID();
    if (macro.SendToDevice() != 0) {
        showSign(true);
        m_pagerUnit.SendToPagerUnit(capCode, text, QString());
        m_pause.pause(1);
        showSign(false);
        return;
    }
    if (!m_dsdLine.isOpen())
        return;
    const bool written = m_dsdLine.write(text.toLatin1());
    if (m_debug)
        m_debug("Comm" + m_dsdPort + (written ? ": '" : ": write failed: '") + text + "'");
}

void PagerMacroTrigger::triggerCallPointMacros(qint32 callPointNumber, qint16 activateOn) {
    // 0 marks a macro without a trigger, so a call point numbered 0000 fires none of them.
    if (callPointNumber == 0)
        return;
    // Collect first: a macro's wait may let other events reload or walk the collection.
    std::vector<qint32> ids;
    for (int i = 0; i < m_macros.Count(); ++i) {
        const clsPagerMacroItem& macro = m_macros.Items(i);
        if (macro.Enabled() && macro.MacroCallPointTrigger1() == callPointNumber &&
            macro.ActivateTrigger1On() == activateOn)
            ids.push_back(macro.ID());
    }
    for (const qint32 id : ids)
        TriggerPagerMacro(id);
}
