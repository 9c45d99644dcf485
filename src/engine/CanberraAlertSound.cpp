#include "CanberraAlertSound.h"

#include <canberra.h>

#include <cstdio>

CanberraAlertSound::CanberraAlertSound(std::function<void()> fallbackBeep)
    : m_fallbackBeep(std::move(fallbackBeep)) {
    if (ca_context_create(&m_context) != CA_SUCCESS)
        m_context = nullptr;
}

CanberraAlertSound::~CanberraAlertSound() {
    if (m_context)
        ca_context_destroy(m_context);
}

void CanberraAlertSound::play() {
    if (m_context &&
        ca_context_play(m_context, 0, CA_PROP_EVENT_ID, "dialog-warning", nullptr) == CA_SUCCESS)
        return;
    if (m_fallbackBeep) {
        m_fallbackBeep();
        return;
    }
    std::fputc('\a', stderr);
    std::fflush(stderr);
}
