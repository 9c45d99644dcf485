#pragma once

#include "DatabaseBackup.h"
#include "MainWindowLink.h"
#include "frmCallPoints.h"
#include "frmDatesBetween.h"
#include "frmDebug.h"
#include "frmPagers.h"
#include "frmQueueView.h"
#include "frmResidents.h"
#include "frmSendCustomPage.h"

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
class ctlAlarmBanner;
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
    // File, Restore... (administrator mode): a backup takes the database's place while the engine
    // pauses for a moment.
    void restore();
    // The caption says this is the demo, not the home's own system.
    void markAsDemo();
    void showActivePagesTestButtons();
    void showQueueView();
    // Shows the residents window, made on first use.
    void showResidents();
    // Hides the other windows and shows the call points window, made on first use.
    void showCallPoints();
    // Hides the other windows and shows the pagers window, made on first use.
    void showPagers();
    // Asks for the activity report's period in the wizard (made once, hidden between uses) and
    // shows the overview of the period chosen.
    void showPageActivity();
    // The response-times report of a period chosen in the same wizard.
    void showResponseTimes();
    // The settings window, modal; administrator mode only.
    void showSettings();
    // The custom-page window, made on first use and kept above all other windows.
    void showSendCustomPage();
    void clearTransHistory();
    void resetResiSeed();
    void refreshTiles();

    // The care group copy's state in the status bar, from its first report on; hidden while the
    // home belongs to no group.
    void showGroupState(const QString& text, bool configured, bool working);

    void reloadCallPointsAndResidents() override;
    void reloadSettings() override;
    void reloadMacros() override;

    const std::vector<ctlPage*>& activePages() const { return m_activePages; }
    QToolBar* bottomToolbar() const { return m_toolbar; }
    frmDebug* debugWindow() const { return m_debugWindow; }
    frmQueueView* queueView() const { return m_queueView; }
    frmResidents* residentsWindow() const { return m_residents; }
    frmCallPoints* callPointsWindow() const { return m_callPoints; }
    frmPagers* pagersWindow() const { return m_pagers; }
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
    QAction* mnuResponseTimes = nullptr;
    QAction* mnuExit = nullptr;
    // The exit command in the File menu, on a desktop without a tray only.
    QAction* mnuFileExit = nullptr;
    std::vector<QPushButton*> cmdTest;
    QPushButton* Command5 = nullptr;
    QPushButton* cmdClearTransHistory = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* picLogo = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblDsdLine = nullptr;
    QLabel* lblPagerLine = nullptr;
    QLabel* lblCallLog = nullptr;
    QLabel* lblGroup = nullptr;
    // Made on first use.
    QLabel* lblPageSent = nullptr;
    // Across the window while a call can reach nobody.
    ctlAlarmBanner* alarmBanner = nullptr;

signals:
    // The exit command has unloaded every window; the program should end now.
    void programEnded();
    // The settings window applied its changes: whatever reads the settings row reads it again.
    void settingsApplied();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the report wizard, following today's date; true when a period was chosen.
    bool chooseReportPeriod();
    void buildMenus();
    void buildPanel();
    void buildToolbar();
    void buildStatusBar();
    void addMacroButtons();
    void restorePlacement();
    void savePlacement();
    void applyAdministratorMode();
    // Every visible window but this one is hidden, before a window that is shown alone.
    void hideOtherWindows();
    void setAdministratorModeOn();
    void hideStoredPassword(const QString& stored);
    void showDebugWindow();
    void selectTile(int index);
    void clearSelection();
    void tileKeyDown(int index, int key);
    // letters and the four digits; an empty number is asked for.
    void feedTestCode(const QString& letters, const QString& number);
    void showLineStates();
    void bringToFront(QWidget* window);
    void showPageSentSign(bool visible);
    void updateClock();
    void updateTrayToolTip();

    Services m_services;
    // The window's caption without the administrator mode's addition.
    QString m_title;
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
    QPointer<frmResidents> m_residents;
    QPointer<frmCallPoints> m_callPoints;
    QPointer<frmPagers> m_pagers;
    QPointer<frmDatesBetween> m_datesBetween;
    QPointer<frmSendCustomPage> m_sendCustomPage;
    // Pages typed by staff are queued under -1, -2, ... in the order they are sent.
    qint32 m_nextCustomPageNumber = -1;
    QTimer m_clockTimer;
};
