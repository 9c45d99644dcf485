#pragma once

#include <QString>

// The per-user store: texts addressed by section and key under the application name Velmora,
// kept outside the database ($XDG_CONFIG_HOME/Velmora/Velmora.conf). A missing value reads as
// the caller's default; booleans are stored as "True"/"False".
class RememberedValues {
public:
    // Kind 0 is the DSD line, kind 1 the pager unit line.
    static QString GetRememberedPort(qint16 kind, const QString& defaultValue);
    static void SaveRememberedPort(qint16 kind, const QString& value);
    // Read afresh every time, so a switch set by hand applies at the next question.
    static bool IsDeveloperMode();

    static QString getValue(const QString& section, const QString& key,
                            const QString& defaultValue);
    static void setValue(const QString& section, const QString& key, const QString& value);
    static bool getBool(const QString& section, const QString& key, bool defaultValue);
    static void setBool(const QString& section, const QString& key, bool value);
};
