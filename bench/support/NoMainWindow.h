#pragma once

#include "MainWindowLink.h"

// A benchmarked window stands on its own: its requests to reload go nowhere.
struct NoMainWindow : MainWindowLink {
    void reloadCallPointsAndResidents() override {}
    void reloadSettings() override {}
    void reloadMacros() override {}
};
