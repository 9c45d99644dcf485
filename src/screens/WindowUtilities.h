#pragma once

#include <QString>

class QWidget;

// True when a window whose object name equals the name, compared without regard to case, exists.
bool IsFormLoaded(const QString& name);

// Keeps the window above all others, or returns it to the normal order, without moving, resizing
// or activating it; shows it in both cases.
void SetWindowOnTop(QWidget* window, bool onTop);
