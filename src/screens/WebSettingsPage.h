#pragma once

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class MainWindowLink;
class QLineEdit;
class UserPrompt;
class clsSettingsItem;

namespace Ui {
class WebSettingsPage;
}

// The settings window's "Browser" page: the browser view on or off, where it listens, its port,
// the viewing password and the HTTPS certificate and key. Like the other pages it edits the
// window's copy of the settings row, stored by Apply; the password, like the administrator's,
// is stored at once, hashed in a worker so the paging never waits for the key derivation.
class WebSettingsPage : public QWidget {
    Q_OBJECT
public:
    struct Services {
        QSqlDatabase db;
        UserPrompt& prompt;
        MainWindowLink& mainWindow;
        // The window's settings row; null while there is none.
        std::function<clsSettingsItem*()> row;
    };

    explicit WebSettingsPage(Services services, QWidget* parent = nullptr);
    ~WebSettingsPage() override;

    // Shows the row's values; without a row the page is disabled.
    void showSettings();

signals:
    // The hashed password has been stored (or removed).
    void passwordStored();

private:
    void connectFields();
    void showPasswordState(bool isSet);
    void setPassword();
    void storePassword(const QString& hash);
    void chooseFile(QLineEdit* field, const QString& title);

    std::unique_ptr<Ui::WebSettingsPage> ui;
    Services m_services;
};
