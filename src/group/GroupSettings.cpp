#include "GroupSettings.h"

#include "DatabaseError.h"
#include "clsSettings.h"
#include "clsSettingsItem.h"

#include <QUuid>

GroupSettings GroupSettings::from(const clsSettingsItem& settings) {
    GroupSettings result;
    result.host = settings.GroupHost();
    result.port = settings.GroupPort();
    result.database = settings.GroupDatabase();
    result.user = settings.GroupUser();
    result.passwordFile = settings.GroupPasswordFile();
    result.tlsMode = settings.GroupTlsMode();
    result.homeName = settings.GroupHomeName();
    result.homeId = settings.GroupHomeId();
    result.shareResidentNames = settings.GroupShareResidentNames();
    return result;
}

GroupSettings GroupSettings::load(const QSqlDatabase& home) {
    clsSettings rows;
    rows.Init(home);
    rows.Load();
    return rows.Count() > 0 ? from(rows.SelectedItem()) : GroupSettings{};
}

GroupSettings GroupSettings::store(const QSqlDatabase& home, const GroupSettings& settings) {
    clsSettings rows;
    rows.Init(home);
    rows.Load();
    if (rows.Count() == 0)
        throw DatabaseError("The database has no settings row: Velmora has not been configured.");
    settings.saveTo(rows.SelectedItem());
    rows.Save();
    return from(rows.SelectedItem());
}

void GroupSettings::saveTo(clsSettingsItem& settings) const {
    settings.setGroupHost(host.trimmed());
    settings.setGroupPort(port);
    settings.setGroupDatabase(database.trimmed());
    settings.setGroupUser(user.trimmed());
    settings.setGroupPasswordFile(passwordFile.trimmed());
    settings.setGroupTlsMode(tlsMode);
    settings.setGroupHomeName(homeName.trimmed());
    settings.setGroupShareResidentNames(shareResidentNames);
    // The identifier keys every copied row: once made it never changes, whatever else does.
    if (isConfigured() && settings.GroupHomeId().isEmpty())
        settings.setGroupHomeId(homeId.isEmpty() ? newHomeId() : homeId);
}

QString GroupSettings::problem() const {
    if (!isConfigured())
        return {};
    if (port < 1 || port > 65535)
        return QStringLiteral("The port must be a number from 1 to 65535.");
    if (database.trimmed().isEmpty())
        return QStringLiteral("The central database needs a name.");
    if (user.trimmed().isEmpty())
        return QStringLiteral("The home needs the user it logs in with.");
    if (homeName.trimmed().isEmpty())
        return QStringLiteral("The home needs the name its reports show.");
    if (!tlsModes().contains(tlsMode))
        return QStringLiteral("The TLS mode must be one of ") + tlsModes().join(", ") + ".";
    return {};
}

QStringList GroupSettings::tlsModes() {
    return {"disable", "allow", "prefer", "require", "verify-ca", "verify-full"};
}

QString GroupSettings::newHomeId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}
