#pragma once

#include "DatabaseBackup.h"
#include "MainWindowLink.h"
#include "frmDebug.h"
#include "frmQueueView.h"

#include <QMainWindow>
#include <QPointer>
#include <QSqlDatabase>
#include <QTimer>

#include <vector>

class Clock;
class PagingEngine;
class QLabel;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QToolBar;
class QVBoxLayout;
class UserPrompt;
class ctlPage;

// The program's one permanent window and the owner of the running system: it starts the paging
// engine, shows one tile per active call, gives access to the other windows, and lives on in the
// system tray when it is closed.
class MDIMain : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    struct Services {
        PagingEngine& engine;
        QSqlDatabase db;
        const Clock& clock;
        UserPrompt& prompt;
        DatabaseBackup::SaveDialog saveDialog;
        QString applicationFolder;
        // False on a desktop without a tray: closing then minimises, as a hidden window could
        // never be shown again.
        bool trayAvailable;
    };

    explicit MDIMain(Services services, QWidget* parent = nullptr);
    ~MDIMain() override;

    // The load: tray icon, placement, menus, the engine's objects, ports and timers, developer
    // mode, macro buttons.
    void load();
    // Shows the window in the state its remembered placement asks for.
    void showAsPlaced();

    void toggleAdministratorMode();
    void toggleDebugMode();
    void toolbarButtonClicked(const QString& key);
    void trayDoubleClicked();
    // The tray menu's exit: every window goes and the program ends.
    void exitProgram();
    void backup();
    void showActivePagesTestButtons();
    void showQueueView();
    void clearTransHistory();
    void resetResiSeed();
    void refreshTiles();

    void reloadCallPointsAndResidents() override;
    void reloadSettings() override;
    void reloadMacros() override;

    const std::vector<ctlPage*>& activePages() const { return m_activePages; }
    QToolBar* bottomToolbar() const { return m_toolbar; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }
    frmDebug* debugWindow() const { return m_debugWindow; }
    frmQueueView* queueView() const { return m_queueView; }
    QWidget* activePagesPanel() const { return m_panel; }
    QLabel* activePagesCaption() const { return m_caption; }

    QAction* mnuBackup = nullptr;
    QAction* mnuRestore = nullptr;
    QAction* mnuSettings = nullptr;
    QAction* mnuDebugMode = nullptr;
    QAction* mnuAdminMode = nullptr;
    QAction* mnuResetResiSeed = nullptr;
    QAction* mnuResidents = nullptr;
    QAction* mnuCallPoints = nullptr;
    QAction* mnuPagers = nullptr;
    QAction* mnuSendCustomPage = nullptr;
    QAction* mnuPageActivity = nullptr;
    QAction* mnuExit = nullptr;
    std::vector<QPushButton*> cmdTest;
    QPushButton* Command5 = nullptr;
    QPushButton* cmdClearTransHistory = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* picLogo = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblMessage = nullptr;

signals:
    // The exit command has unloaded every window; the program should end now.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildPanel();
    void buildToolbar();
    void buildStatusBar();
    void addMacroButtons();
    void restorePlacement();
    void savePlacement();
    void applyAdministratorMode();
    void setAdministratorModeOn();
    void showDebugWindow();
    void selectTile(int index);
    void clearSelection();
    void tileKeyDown(int index, int key);
    void feedTestCode(const QString& code);
    void updateClock();
    void updateTrayToolTip();

    Services m_services;
    bool m_exitFlag = false;
    Qt::WindowStates m_initialState = Qt::WindowNoState;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QToolBar* m_toolbar = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_caption = nullptr;
    QVBoxLayout* m_tileLayout = nullptr;
    std::vector<ctlPage*> m_activePages;
    QPointer<frmDebug> m_debugWindow;
    QPointer<frmQueueView> m_queueView;
    QTimer m_clockTimer;
};
