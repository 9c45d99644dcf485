#pragma once

#include "AlertSound.h"

#include <functional>

struct ca_context;

// The desktop's "dialog-warning" event sound through libcanberra, or the fallback beep (the
// window's beep; a terminal bell when none is given) when the sound system cannot play it.
class CanberraAlertSound : public AlertSound {
public:
    explicit CanberraAlertSound(std::function<void()> fallbackBeep = {});
    ~CanberraAlertSound() override;
    CanberraAlertSound(const CanberraAlertSound&) = delete;
    CanberraAlertSound& operator=(const CanberraAlertSound&) = delete;

    void play() override;

private:
    ca_context* m_context = nullptr;
    std::function<void()> m_fallbackBeep;
};
