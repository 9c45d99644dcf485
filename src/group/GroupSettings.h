#pragma once

#include <QSqlDatabase>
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
    // The settings row of a home database; a database without one reads as no group.
    static GroupSettings load(const QSqlDatabase& home);
    // Writes into the home database's settings row (saveTo, then Save) and returns what is now
    // stored, identifier included. Throws DatabaseError, also when there is no settings row.
    static GroupSettings store(const QSqlDatabase& home, const GroupSettings& settings);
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
