#pragma once

#include <QGroupBox>

#include <functional>
#include <memory>

class clsSettingsItem;

namespace Ui {
class PagerProtocolSettings;
}

// "Pager unit protocol" on the communications page: the "CA" command, TAP or ESPA 4.4.4, the
// options the chosen one needs and the line's character frame. Every edit goes into the settings
// row at once, as the window's other fields do; the program uses it from its next start.
class PagerProtocolSettings : public QGroupBox {
    Q_OBJECT
public:
    // row gives the window's settings row, or null when there is none.
    explicit PagerProtocolSettings(std::function<clsSettingsItem*()> row,
                                   QWidget* parent = nullptr);
    ~PagerProtocolSettings() override;

    void showSettings(const clsSettingsItem& settings);

private:
    // Shows the options of the chosen protocol only.
    void showOptionsOf(int protocol);
    // Writes the choice and its options into the settings row.
    void store();

    std::unique_ptr<Ui::PagerProtocolSettings> ui;
    std::function<clsSettingsItem*()> m_row;
    bool m_showing = false;
};
