#pragma once

// What a management window may ask of the main window once it has saved: reload the shared
// objects the paging engine pages with. The windows never reach into the main window itself.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;

    // After residents or call points changed: the next page carries the new names and links.
    virtual void reloadCallPointsAndResidents() = 0;
    // After the settings were applied.
    virtual void reloadSettings() = 0;
    // After the settings window closed: the macro buttons and triggers follow the stored macros.
    virtual void reloadMacros() = 0;
};
