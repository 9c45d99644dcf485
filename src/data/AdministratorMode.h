#pragma once

// The program-wide administrator switch: it unlocks the settings, the test buttons, the editing
// buttons of the screens and overwriting a backup file. Only the main window switches it; it is
// off at every start and never remembered.
namespace AdministratorMode {

bool isOn();
void set(bool on);

} // namespace AdministratorMode
