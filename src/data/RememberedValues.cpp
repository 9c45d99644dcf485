#include "RememberedValues.h"

#include <QSettings>

namespace {

// The store of the user who runs the program, whatever the application's own names are.
struct Store : QSettings {
    Store() : QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora") {}
};

QString portKey(qint16 kind) {
    return kind == 0 ? "Settings/DSDCommPort" : "Settings/PagerCommPort";
}

} // namespace

QString RememberedValues::GetRememberedPort(qint16 kind, const QString& defaultValue) {
    return Store().value(portKey(kind), defaultValue).toString();
}

void RememberedValues::SaveRememberedPort(qint16 kind, const QString& value) {
    Store s;
    s.setValue(portKey(kind), value);
    s.sync();
}

bool RememberedValues::IsDeveloperMode() {
    return getBool("Remember", "IsDeveloperMode", false);
}

QString RememberedValues::getValue(const QString& section, const QString& key,
                                   const QString& defaultValue) {
    return Store().value(section + "/" + key, defaultValue).toString();
}

void RememberedValues::setValue(const QString& section, const QString& key, const QString& value) {
    Store s;
    s.setValue(section + "/" + key, value);
    s.sync();
}

bool RememberedValues::getBool(const QString& section, const QString& key, bool defaultValue) {
    const QString text = getValue(section, key, defaultValue ? "True" : "False").trimmed();
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return false;
    bool number = false;
    const double value = text.toDouble(&number);
    return number ? value != 0 : defaultValue;
}

void RememberedValues::setBool(const QString& section, const QString& key, bool value) {
    setValue(section, key, value ? "True" : "False");
}
