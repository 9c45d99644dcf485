#pragma once

#include "clsPagerMacro.h"
#include "clsSettings.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <memory>

class GroupSettingsPage;
class MainWindowLink;
class PagerMacroEditor;
class PagerProtocolSettings;
class QLineEdit;
class UserPrompt;

namespace Ui {
class frmSettings;
}

// The system-wide settings, the two serial ports and the four pager macros, on five pages. The
// window edits its own copy of the settings: nothing reaches the database before "&Apply" or OK,
// and "&Close" drops what was not applied.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    struct Services {
        QSqlDatabase db;
        UserPrompt& prompt;
        MainWindowLink& mainWindow;
        QString applicationTitle;
        QString version;
        // Ends the program at once, without any question (after a factory reset).
        std::function<void()> endProgram;
    };

    static constexpr int MacroEditorCount = 4;

    explicit frmSettings(Services services, QWidget* parent = nullptr);
    ~frmSettings() override;

    // "about", "settings", "communications", "messaging" or "pagermacros".
    void showPage(const QString& key);
    PagerMacroEditor* macroEditor(int index) const;

    // "&Apply": false, with the reason shown, when nothing or not everything could be stored.
    bool apply();

protected:
    void done(int result) override;

private:
    void loadSettings();
    void loadMacros();
    void showSettings(clsSettingsItem& settings);
    void connectSettingsFields();
    void connectTimeField(QLineEdit* field, void (clsSettingsItem::*store)(const QTime&));
    void showWaitLine(qint16 seconds);
    void watchdogMinutesChanged(const QString& text);
    void resetMessages();
    void changePassword();
    void restoreFactoryDefaults();
    bool portsAreValid();
    void showError(const QString& what, const std::exception& e);
    // The settings row while there is one; edits go nowhere without it.
    clsSettingsItem* settingsRow();

    std::unique_ptr<Ui::frmSettings> ui;
    Services m_services;
    clsSettings m_settings;
    clsPagerMacro m_macros;
    bool m_programEnded = false;
    PagerProtocolSettings* m_pagerProtocol = nullptr;
    GroupSettingsPage* m_groupPage = nullptr;
};
