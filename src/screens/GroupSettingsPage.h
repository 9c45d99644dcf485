#pragma once

#include "GroupSettings.h"

#include <QWidget>

#include <memory>

namespace Ui {
class GroupSettingsPage;
}

// The settings window's "Group" page: where the care group's central database is and how this
// home appears there. It shows and reads a GroupSettings; the window stores it with the rest.
class GroupSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit GroupSettingsPage(QWidget* parent = nullptr);
    ~GroupSettingsPage() override;

    void show(const GroupSettings& settings);
    GroupSettings settings() const;

private:
    std::unique_ptr<Ui::GroupSettingsPage> ui;
    QString m_homeId;
};
