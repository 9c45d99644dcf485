#pragma once

#include <QGroupBox>

#include <functional>
#include <memory>

class clsSettingsItem;

namespace Ui {
class ResponseTargetSettings;
}

// The home's response target on the settings window: shown from the window's settings row and
// written into it at every change, stored with the rest by Apply.
class ResponseTargetSettings : public QGroupBox {
    Q_OBJECT
public:
    // row gives the window's settings row, or nothing while there is none.
    ResponseTargetSettings(std::function<clsSettingsItem*()> row, QWidget* parent = nullptr);
    ~ResponseTargetSettings() override;

private:
    std::unique_ptr<Ui::ResponseTargetSettings> ui;
    std::function<clsSettingsItem*()> m_row;
};
