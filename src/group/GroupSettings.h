#pragma once

#include <QString>
#include <QStringList>

class clsSettingsItem;

// Where the care group's central database is and how this home appears there: a copy of the
// settings row's group columns, handed to the copy's worker thread.
struct GroupSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString passwordFile;
    QString tlsMode = QStringLiteral("prefer");
    QString homeName;
    QString homeId;
    bool shareResidentNames = false;

    static GroupSettings from(const clsSettingsItem& settings);
    // Writes the group columns; a home that has no identifier yet gets one, once.
    void saveTo(clsSettingsItem& settings) const;

    // No host: the home belongs to no group and nothing is copied.
    bool isConfigured() const { return !host.trimmed().isEmpty(); }
    // What is wrong with the settings in words for the administrator; empty when they are sound.
    QString problem() const;
    // The TLS modes of the central database's client library, weakest first.
    static QStringList tlsModes();
    // A new stable identifier for a home.
    static QString newHomeId();

    bool operator==(const GroupSettings&) const = default;
};
