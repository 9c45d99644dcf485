#pragma once

#include "clsSettingsItem.h"

// A stored watchdog of 0 minutes or less would close every call before its first page could
// leave: it is taken as switched off.
inline bool watchdogSwitchedOn(const clsSettingsItem& settings) {
    return settings.WatchdogEnabled() && settings.WatchdogMinuteValue() > 0;
}
