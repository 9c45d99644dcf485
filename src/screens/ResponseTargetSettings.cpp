#include "ResponseTargetSettings.h"
#include "ui_ResponseTargetSettings.h"

#include "clsSettingsItem.h"

#include <QSpinBox>

ResponseTargetSettings::ResponseTargetSettings(std::function<clsSettingsItem*()> row,
                                               QWidget* parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::ResponseTargetSettings>()), m_row(std::move(row)) {
    ui->setupUi(this);
    if (clsSettingsItem* settings = m_row())
        ui->txtResponseTargetMinutes->setValue(settings->ResponseTargetMinutes());
    connect(ui->txtResponseTargetMinutes, &QSpinBox::valueChanged, this, [this](int minutes) {
        if (clsSettingsItem* settings = m_row())
            settings->setResponseTargetMinutes(minutes);
    });
}

ResponseTargetSettings::~ResponseTargetSettings() = default;
