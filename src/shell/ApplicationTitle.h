#pragma once

#include <QString>

// The title the windows and messages name the program by.
inline const QString ApplicationTitle = QStringLiteral("Velmora");
