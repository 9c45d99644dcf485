#pragma once

// The windowed program from start-up to the tray's exit command, on the real clock, serial lines
// and sound.
class WindowedProgram {
public:
    // Needs the running QApplication. Returns the process's exit status.
    int run();
};
