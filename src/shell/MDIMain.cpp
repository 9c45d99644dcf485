#include "MDIMain.h"

#include "AdministratorMode.h"
#include "AdministratorPassword.h"
#include "ApplicationTitle.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseRestore.h"
#include "DebugLog.h"
#include "PagingEngine.h"
#include "PasswordKeyDerivation.h"
#include "RememberedValues.h"
#include "ReportLauncher.h"
#include "UserPrompt.h"
#include "WindowUtilities.h"
#include "ctlAlarmBanner.h"
#include "ctlPage.h"
#include "frmDebug.h"
#include "frmQueueView.h"
#include "frmSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString PlacementSection = QStringLiteral("Position Main Form");
const QString RememberSection = QStringLiteral("Remember");
const QString MacroKeyPrefix = QStringLiteral("pagermacro");
constexpr int NormalState = 0;
constexpr int MinimisedState = 1;
constexpr int MaximisedState = 2;
constexpr int TrayToolTipLength = 63;
constexpr int StatusMessageMs = 2500;

// The test buttons, fed to intake as if from the DSD: a call from 0130, the cancel of a typed
// call point, a call of the second type from 0003, a call from a typed call point.
struct TestButton {
    const char* name;
    const char* caption;
    const char* letters;
    const char* number; // empty: asked for
};
const TestButton TestButtons[] = {{"Command1", "+", "NN", "0130"},
                                  {"Command2", "-", "NC", ""},
                                  {"Command3", "+", "NA", "0003"},
                                  {"Command4", "+", "NN", ""}};

int rememberedWindowState() {
    return RememberedValues::getValue(PlacementSection, "WindowState", "0").toInt();
}

} // namespace

MDIMain::MDIMain(Services services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)) {
    // Every run of the window starts as an ordinary user.
    AdministratorMode::set(false);
    setObjectName("MDIMain");
    m_title = ApplicationTitle;
    setWindowTitle(m_title);
    setWindowIcon(QIcon(QStringLiteral(":/velmora.svg")));
    resize(760, 640);
    buildMenus();
    buildPanel();
    buildToolbar();
    buildStatusBar();
    connect(&m_services.engine, &PagingEngine::tilesChanged, this, &MDIMain::refreshTiles);
    connect(&m_services.engine, &PagingEngine::lineStateChanged, this, &MDIMain::showLineStates);
    connect(&m_services.engine, &PagingEngine::callLogStateChanged, this, &MDIMain::showLineStates);
    connect(&m_services.engine, &PagingEngine::pageSentSign, this, &MDIMain::showPageSentSign);
    connect(&m_services.engine, &PagingEngine::alarmBannerChanged, alarmBanner,
            &ctlAlarmBanner::showBanner);
    connect(alarmBanner, &ctlAlarmBanner::acknowledged, &m_services.engine,
            &PagingEngine::acknowledgeAlarm);
}

MDIMain::~MDIMain() {
    delete m_debugWindow;
    delete m_queueView;
}

void MDIMain::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    mnuBackup = file->addAction("Backup...", this, &MDIMain::backup);
    mnuRestore = file->addAction("Restore...", this, &MDIMain::restore);
    mnuRestore->setVisible(false);
    // Without a tray there is no tray menu: the exit command must still be reachable.
    if (!m_services.trayAvailable) {
        file->addSeparator();
        mnuFileExit = file->addAction("E&xit Velmora", this, &MDIMain::exitProgram);
    }

    QMenu* settings = menuBar()->addMenu("&Settings");
    mnuSettings = settings->addAction("Settings...");
    mnuDebugMode = settings->addAction("Developer - Debug Mode", this, &MDIMain::toggleDebugMode);
    mnuDebugMode->setCheckable(true);
    mnuAdminMode =
        settings->addAction("Administrator Mode", this, &MDIMain::toggleAdministratorMode);
    mnuAdminMode->setCheckable(true);
    mnuResetResiSeed = settings->addAction("reset resi Seed", this, &MDIMain::resetResiSeed);
    mnuResetResiSeed->setVisible(false);

    QMenu* window = menuBar()->addMenu("&Window");
    mnuResidents = window->addAction("&Residents...");
    mnuResidents->setShortcut(Qt::Key_F2);
    mnuCallPoints = window->addAction("&Call Points...");
    mnuCallPoints->setShortcut(Qt::Key_F3);
    mnuPagers = window->addAction("&Pagers...");
    mnuPagers->setShortcut(Qt::Key_F4);
    mnuSendCustomPage = window->addAction("Send Custom Page...");
    mnuSendCustomPage->setShortcut(Qt::Key_F5);

    QMenu* reports = menuBar()->addMenu("Reports");
    mnuPageActivity = reports->addAction("Page Activity...");
    mnuResponseTimes = reports->addAction("Response Times...");

    // Available once administrator mode is on.
    mnuSettings->setEnabled(false);
    connect(mnuSettings, &QAction::triggered, this, &MDIMain::showSettings);
    connect(mnuSendCustomPage, &QAction::triggered, this, &MDIMain::showSendCustomPage);
    connect(mnuResidents, &QAction::triggered, this, &MDIMain::showResidents);
    connect(mnuCallPoints, &QAction::triggered, this, &MDIMain::showCallPoints);
    connect(mnuPagers, &QAction::triggered, this, &MDIMain::showPagers);
    connect(mnuPageActivity, &QAction::triggered, this, &MDIMain::showPageActivity);
    connect(mnuResponseTimes, &QAction::triggered, this, &MDIMain::showResponseTimes);

    // The tray's menu is never in the menu bar.
    m_trayMenu = new QMenu("SystemTray", this);
    mnuExit = m_trayMenu->addAction("E&xit Velmora", this, &MDIMain::exitProgram);
}

void MDIMain::buildPanel() {
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 4);
    alarmBanner = new ctlAlarmBanner;
    layout->addWidget(alarmBanner);

    m_caption = new QLabel("Active Pages");
    m_caption->setObjectName("lblActivePages");
    QFont captionFont = m_caption->font();
    captionFont.setPointSize(14);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setStyleSheet("QLabel { background: #34495e; color: white; padding: 6px 10px; }");
    m_caption->installEventFilter(this);
    layout->addWidget(m_caption);

    m_panel = new QWidget;
    m_panel->setObjectName("picActivePages");
    m_panel->installEventFilter(this);
    m_tileLayout = new QVBoxLayout(m_panel);
    m_tileLayout->setContentsMargins(0, 4, 0, 4);
    m_tileLayout->setSpacing(6);
    m_tileLayout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_panel);
    layout->addWidget(scroll, 1);

    auto* tests = new QHBoxLayout;
    for (const TestButton& test : TestButtons) {
        auto* button = new QPushButton(test.caption);
        button->setObjectName(test.name);
        button->setVisible(false);
        connect(button, &QPushButton::clicked, this,
                [this, test] { feedTestCode(test.letters, test.number); });
        cmdTest.push_back(button);
        tests->addWidget(button);
    }
    Command5 = new QPushButton("Q View");
    Command5->setVisible(false);
    connect(Command5, &QPushButton::clicked, this, &MDIMain::showQueueView);
    tests->addWidget(Command5);
    cmdClearTransHistory = new QPushButton("clear trans history");
    cmdClearTransHistory->setVisible(false);
    connect(cmdClearTransHistory, &QPushButton::clicked, this, &MDIMain::clearTransHistory);
    tests->addWidget(cmdClearTransHistory);
    tests->addStretch(1);

    picLogo = new QLabel;
    lblVersion = new QLabel;
    tests->addWidget(picLogo);
    tests->addWidget(lblVersion);
    layout->addLayout(tests);
    setCentralWidget(central);
}

void MDIMain::buildToolbar() {
    m_toolbar = new QToolBar("Toolbar");
    m_toolbar->setObjectName("tbrMain");
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addToolBar(Qt::BottomToolBarArea, m_toolbar);
    connect(m_toolbar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { toolbarButtonClicked(action->objectName()); });
}

void MDIMain::buildStatusBar() {
    lblMessage = new QLabel;
    lblDate = new QLabel;
    lblTime = new QLabel;
    lblDsdLine = new QLabel;
    lblDsdLine->setObjectName("lblDsdLine");
    lblPagerLine = new QLabel;
    lblPagerLine->setObjectName("lblPagerLine");
    lblCallLog = new QLabel;
    lblCallLog->setObjectName("lblCallLog");
    statusBar()->addWidget(lblMessage, 1);
    statusBar()->addPermanentWidget(lblDsdLine);
    statusBar()->addPermanentWidget(lblPagerLine);
    statusBar()->addPermanentWidget(lblCallLog);
    lblGroup = new QLabel;
    lblGroup->setObjectName("lblGroup");
    lblGroup->hide();
    statusBar()->addPermanentWidget(lblGroup);
    statusBar()->addPermanentWidget(lblDate);
    statusBar()->addPermanentWidget(lblTime);
    m_clockTimer.setInterval(1000);
    connect(&m_clockTimer, &QTimer::timeout, this, &MDIMain::updateClock);
}

void MDIMain::load() {
    // 1. The tray icon.
    if (m_services.trayAvailable) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setContextMenu(m_trayMenu);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick)
                        trayDoubleClicked();
                });
        updateTrayToolTip();
        m_tray->show();
    }
    // 2. Placement, developer additions, version, toolbar, logo.
    restorePlacement();
    const bool developer = RememberedValues::IsDeveloperMode();
    if (developer) {
        mnuResetResiSeed->setVisible(true);
        mnuResetResiSeed->setText(mnuResetResiSeed->text() + " (Developer Mode)");
        mnuDebugMode->setText(mnuDebugMode->text() + " (Developer Mode)");
        cmdTest.at(0)->setVisible(true);
        cmdTest.at(1)->setVisible(true);
    }
    lblVersion->setText("Version: " + QStringLiteral(VELMORA_VERSION));
    for (const auto& [key, caption] : {std::pair{"showResidents", "Residents (F2)"},
                                       {"showCallPoints", "Call Points (F3)"},
                                       {"showPagers", "Pagers (F4)"},
                                       {"showSendPage", "Send Page (F5)"}}) {
        QAction* button = m_toolbar->addAction(caption);
        button->setObjectName(key);
    }
    const QString logo = QDir(m_services.applicationFolder).filePath("logo.jpg");
    if (QFileInfo::exists(logo))
        picLogo->setPixmap(QPixmap(logo).scaledToHeight(48, Qt::SmoothTransformation));
    // 3. The debug item shows only once administrator mode has been on.
    mnuDebugMode->setVisible(developer);
    // 4.-7. and 9.: the engine's objects, ports and timers.
    m_services.engine.start();
    showLineStates();
    // 8.
    applyAdministratorMode();
    // 10.
    if (developer) {
        setAdministratorModeOn();
        DebugLog::setDebugMode(true);
        mnuDebugMode->setChecked(true);
        showDebugWindow();
    }
    // 11.
    addMacroButtons();

    updateClock();
    m_clockTimer.start();
    lblMessage->setText("Starting " + ApplicationTitle);
    QTimer::singleShot(StatusMessageMs, lblMessage, &QLabel::clear);
}

void MDIMain::addMacroButtons() {
    for (QAction* action : m_toolbar->actions()) {
        if (action->objectName().startsWith(MacroKeyPrefix))
            delete action;
    }
    clsPagerMacro& macros = m_services.engine.macros();
    try {
        for (int i = macros.Count() - 1; i >= 0; --i) {
            const clsPagerMacroItem& macro = macros.Items(i);
            if (!macro.Enabled() || macro.DisplayAs().isEmpty())
                continue;
            QAction* button = m_toolbar->addAction(macro.DisplayAs());
            button->setObjectName(MacroKeyPrefix + QString::number(macro.ID()));
        }
    } catch (const std::exception& e) {
        WriteDebugLine("The macro buttons could not be made: " + QString::fromUtf8(e.what()));
    }
}

void MDIMain::showAsPlaced() {
    if (m_initialState == Qt::WindowMaximized)
        showMaximized();
    else if (m_initialState == Qt::WindowMinimized)
        showMinimized();
    else
        show();
}

void MDIMain::restorePlacement() {
    const int state = rememberedWindowState();
    if (state == MaximisedState) {
        m_initialState = Qt::WindowMaximized;
        return;
    }
    m_initialState = state == MinimisedState ? Qt::WindowMinimized : Qt::WindowNoState;
    const QRect current = geometry();
    auto remembered = [](const char* key, int fallback) {
        return RememberedValues::getValue(PlacementSection, key, QString::number(fallback)).toInt();
    };
    setGeometry(remembered("Left", current.x()), remembered("Top", current.y()),
                remembered("Width", current.width()), remembered("Height", current.height()));
}

void MDIMain::savePlacement() {
    if (windowState() & Qt::WindowMinimized)
        return;
    if (windowState() & Qt::WindowMaximized) {
        RememberedValues::setValue(PlacementSection, "WindowState",
                                   QString::number(MaximisedState));
        return;
    }
    const QRect placed = geometry();
    RememberedValues::setValue(PlacementSection, "Top", QString::number(placed.y()));
    RememberedValues::setValue(PlacementSection, "Left", QString::number(placed.x()));
    RememberedValues::setValue(PlacementSection, "Width", QString::number(placed.width()));
    RememberedValues::setValue(PlacementSection, "Height", QString::number(placed.height()));
    RememberedValues::setValue(PlacementSection, "WindowState", QString::number(NormalState));
}

void MDIMain::closeEvent(QCloseEvent* event) {
    savePlacement();
    if (m_exitFlag) {
        if (m_tray)
            m_tray->hide();
        event->accept();
        return;
    }
    // Closing never ends the program: the engine keeps paging behind the window.
    event->ignore();
    if (!m_tray) {
        showMinimized();
        return;
    }
    hide();
    if (RememberedValues::getBool(RememberSection, "FirstTimeToSystemTray", true)) {
        RememberedValues::setBool(RememberSection, "FirstTimeToSystemTray", false);
        m_services.prompt.message(ApplicationTitle,
                                  ApplicationTitle +
                                      " has not be quit, but is still running from the System "
                                      "Tray at the lower-right of your screen",
                                  UserPrompt::Icon::Information);
    }
}

void MDIMain::exitProgram() {
    m_exitFlag = true;
    if (m_debugWindow)
        m_debugWindow->close();
    if (m_queueView)
        m_queueView->close();
    if (m_pagers)
        m_pagers->close();
    if (m_residents)
        m_residents->close();
    if (m_sendCustomPage)
        m_sendCustomPage->close();
    close();
    m_services.engine.stop();
    emit programEnded();
}

void MDIMain::trayDoubleClicked() {
    const bool shown = !isVisible();
    setVisible(shown);
    if (rememberedWindowState() == MaximisedState)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(shown ? Qt::WindowNoState : Qt::WindowMinimized);
    if (shown)
        activateWindow();
}

void MDIMain::updateTrayToolTip() {
    if (m_tray)
        m_tray->setToolTip(windowTitle().left(TrayToolTipLength));
}

void MDIMain::toggleAdministratorMode() {
    clsSettings& settings = m_services.engine.settings();
    if (settings.Count() == 0) {
        m_services.prompt.message(ApplicationTitle,
                                  "The initial setup of " + ApplicationTitle +
                                      " must be completed before this mode can be enabled.",
                                  UserPrompt::Icon::Exclamation);
        mnuAdminMode->setChecked(AdministratorMode::isOn());
        return;
    }
    mnuAdminMode->setChecked(false);
    if (AdministratorMode::isOn()) {
        AdministratorMode::set(false);
        setWindowTitle(m_title);
        updateTrayToolTip();
        applyAdministratorMode();
        return;
    }
    if (!RememberedValues::IsDeveloperMode()) {
        // Masked: the desk is where residents and visitors pass.
        const QString answer = m_services.prompt.inputPassword(
            "Password to activate Admin Mode",
            "Enter the Administrator password for " + ApplicationTitle);
        if (answer.trimmed().isEmpty())
            return;
        QString stored;
        try {
            stored = settings.Items(0).AdministratorPassword();
        } catch (const std::exception&) {
            // A row without a readable password accepts no answer.
            stored.clear();
        }
        if (!PasswordKeyDerivation::matches(this, stored, answer)) {
            m_services.prompt.message(ApplicationTitle, "Incorrect password",
                                      UserPrompt::Icon::Exclamation);
            return;
        }
        if (!AdministratorPassword::isHashed(stored))
            hideStoredPassword(stored);
    }
    setAdministratorModeOn();
}

// A password stored in clear by an older version is replaced by its hash once it has been typed
// correctly. When that cannot be saved, the file keeps the clear one, which still works.
void MDIMain::hideStoredPassword(const QString& stored) {
    clsSettings& settings = m_services.engine.settings();
    try {
        settings.Items(0).setAdministratorPassword(PasswordKeyDerivation::hashed(this, stored));
        settings.Save();
    } catch (const std::exception& e) {
        WriteDebugLine(QStringLiteral("The administrator password stays unhashed: %1")
                           .arg(QString::fromUtf8(e.what())));
    }
}

void MDIMain::setAdministratorModeOn() {
    AdministratorMode::set(true);
    QString caption = m_title + " - Administrator Mode";
    if (RememberedValues::IsDeveloperMode())
        caption += " *** Developer Mode ***";
    setWindowTitle(caption);
    updateTrayToolTip();
    mnuDebugMode->setVisible(true);
    applyAdministratorMode();
}

void MDIMain::applyAdministratorMode() {
    mnuAdminMode->setChecked(AdministratorMode::isOn());
    mnuRestore->setVisible(AdministratorMode::isOn());
    mnuSettings->setEnabled(AdministratorMode::isOn());
    // An ordinary user never gets the test buttons or the history wipe.
    if (!AdministratorMode::isOn()) {
        for (QPushButton* button : cmdTest)
            button->setVisible(false);
        Command5->setVisible(false);
        cmdClearTransHistory->setVisible(false);
    }
    if (m_residents)
        m_residents->doSecurityStuff();
    if (m_callPoints)
        m_callPoints->doSecurityStuff();
    if (m_pagers)
        m_pagers->doSecurityStuff();
}

void MDIMain::toggleDebugMode() {
    DebugLog::setDebugMode(!DebugLog::debugMode());
    mnuDebugMode->setChecked(DebugLog::debugMode());
    showDebugWindow();
}

void MDIMain::showDebugWindow() {
    if (!m_debugWindow)
        m_debugWindow = new frmDebug;
    m_debugWindow->show();
    m_debugWindow->raise();
}

void MDIMain::toolbarButtonClicked(const QString& key) {
    const QString upper = key.toUpper();
    const std::pair<const char*, QAction*> commands[] = {{"SHOWRESIDENTS", mnuResidents},
                                                         {"SHOWCALLPOINTS", mnuCallPoints},
                                                         {"SHOWPAGERS", mnuPagers},
                                                         {"SHOWSENDPAGE", mnuSendCustomPage}};
    for (const auto& [command, action] : commands) {
        if (upper == QLatin1String(command)) {
            action->trigger();
            return;
        }
    }
    if (key.left(MacroKeyPrefix.size()).toLower() != MacroKeyPrefix)
        return;
    bool ok = false;
    const qint16 id = key.mid(MacroKeyPrefix.size()).toShort(&ok);
    if (ok)
        m_services.engine.TriggerPagerMacro(id);
}

void MDIMain::markAsDemo() {
    // The caption may already carry the administrator mode's addition.
    const QString title = ApplicationTitle + " Demo";
    setWindowTitle(windowTitle().replace(0, m_title.size(), title));
    m_title = title;
    updateTrayToolTip();
}

void MDIMain::hideOtherWindows() {
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != this && other->windowType() == Qt::Window && other->isVisible())
            other->hide();
    }
}

void MDIMain::bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

void MDIMain::showResidents() {
    if (!m_residents)
        m_residents = new frmResidents(m_services.db, m_services.prompt, *this, this);
    bringToFront(m_residents);
}

void MDIMain::showCallPoints() {
    // The call points window is shown alone beside the main window.
    hideOtherWindows();
    if (!m_callPoints)
        m_callPoints = new frmCallPoints(m_services.db, m_services.prompt, *this, this);
    bringToFront(m_callPoints);
}

void MDIMain::showPagers() {
    // The pagers window is shown alone beside the main window.
    hideOtherWindows();
    if (!m_pagers)
        m_pagers = new frmPagers(m_services.db, m_services.clock, m_services.prompt, this);
    bringToFront(m_pagers);
}

bool MDIMain::chooseReportPeriod() {
    const QDate today = m_services.clock.now().date();
    if (!m_datesBetween)
        m_datesBetween = new frmDatesBetween(m_services.db, m_services.prompt, today, this);
    return m_datesBetween->run(today);
}

void MDIMain::showPageActivity() {
    if (chooseReportPeriod())
        ReportLauncher::showActivityOverview(m_services.db, m_datesBetween->period(), this);
}

// The same wizard as the activity report: the two reports of a period are chosen alike.
void MDIMain::showResponseTimes() {
    if (chooseReportPeriod())
        ReportLauncher::showResponseTimes(m_services.db, m_datesBetween->period(), this);
}

void MDIMain::showSettings() {
    if (!AdministratorMode::isOn())
        return;
    frmSettings settings({m_services.db, m_services.prompt, *this, ApplicationTitle,
                          QStringLiteral(VELMORA_VERSION), [this] { exitProgram(); }},
                         this);
    settings.exec();
}

void MDIMain::showSendCustomPage() {
    if (!m_sendCustomPage)
        m_sendCustomPage = new frmSendCustomPage(
            {m_services.db, m_services.engine.queue(), m_services.prompt, m_nextCustomPageNumber},
            this);
    // Open already: brought to the front with what is typed in it; showing it anew reloads it.
    if (!m_sendCustomPage->isVisible())
        SetWindowOnTop(m_sendCustomPage, true);
    m_sendCustomPage->raise();
    m_sendCustomPage->activateWindow();
}

void MDIMain::restore() {
    if (!AdministratorMode::isOn())
        return;
    DatabaseRestore command(m_services.prompt, m_services.engine, m_services.db, m_services.clock);
    if (!command.run(m_services.applicationFolder))
        return;
    // The windows of the lists hold rows of the database that went, and would save them over the
    // restored ones: they are made anew when next shown.
    const QList<QWidget*> lists = {m_residents, m_callPoints, m_pagers, m_sendCustomPage,
                                   m_datesBetween};
    qDeleteAll(lists);
    addMacroButtons();
    refreshTiles();
}

void MDIMain::backup() {
    DatabaseBackup command(m_services.prompt, m_services.saveDialog);
    command.run(m_services.db.databaseName(), AdministratorMode::isOn(),
                m_services.clock.now().date());
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_caption && event->type() == QEvent::MouseButtonDblClick) {
        if (AdministratorMode::isOn())
            showActivePagesTestButtons();
        return true;
    }
    if (watched == m_panel && event->type() == QEvent::MouseButtonRelease) {
        clearSelection();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIMain::showActivePagesTestButtons() {
    if (cmdTest.front()->isVisible())
        cmdClearTransHistory->setVisible(true);
    for (QPushButton* button : cmdTest)
        button->setVisible(true);
    Command5->setVisible(true);
}

void MDIMain::feedTestCode(const QString& letters, const QString& number) {
    QString digits = number;
    if (digits.isEmpty()) {
        digits = m_services.prompt.input(ApplicationTitle, "Call Point Number", "").trimmed();
        static const QRegularExpression wholeNumber(QStringLiteral("^[0-9]+$"));
        if (!wholeNumber.match(digits).hasMatch())
            return;
        // 7 calls 0007, 12345 calls 2345, as the DSD's four digits would.
        digits = (QStringLiteral("0000") + digits).right(4);
    }
    m_services.engine.queue().ProcessCallPoint(letters + digits);
}

void MDIMain::showQueueView() {
    if (!m_queueView) {
        m_queueView = new frmQueueView(
            m_services.clock, [this](qint64 callId) { m_services.engine.removeCall(callId); });
    }
    m_queueView->Init(&m_services.engine.queue(), &m_services.engine.pageFIFO());
    m_queueView->show();
    m_queueView->raise();
}

void MDIMain::clearTransHistory() {
    try {
        Database::execute(m_services.db, "DELETE FROM CallTransactions");
        Database::execute(m_services.db, "DELETE FROM CallTransactionPagers");
    } catch (const std::exception& e) {
        WriteDebugLine("The call history could not be cleared: " + QString::fromUtf8(e.what()));
    }
}

void MDIMain::resetResiSeed() {
    try {
        // The next resident gets ID 1 again (while no higher ID is taken).
        Database::execute(m_services.db, "UPDATE sqlite_sequence SET seq = 0 WHERE name = ?",
                          {QStringLiteral("Residents")});
    } catch (const std::exception& e) {
        WriteDebugLine("The residents' seed could not be reset: " + QString::fromUtf8(e.what()));
    }
}

void MDIMain::refreshTiles() {
    PageTileList& tiles = m_services.engine.tiles();
    while (static_cast<int>(m_activePages.size()) < tiles.Count()) {
        const int index = static_cast<int>(m_activePages.size());
        auto* tile = new ctlPage;
        tile->setObjectName(QString("activePages_%1").arg(index));
        connect(tile, &ctlPage::tileMouseUp, this, [this, index] { selectTile(index); });
        connect(tile, &ctlPage::tileKeyDown, this,
                [this, index](int key) { tileKeyDown(index, key); });
        m_tileLayout->insertWidget(index, tile);
        m_activePages.push_back(tile);
    }
    for (int i = 0; i < static_cast<int>(m_activePages.size()); ++i) {
        if (i < tiles.Count())
            m_activePages[i]->showTile(tiles.Item(i));
        else
            m_activePages[i]->hide();
    }
}

void MDIMain::selectTile(int index) {
    PageTileList& tiles = m_services.engine.tiles();
    if (index >= tiles.Count())
        return;
    for (int i = 0; i < tiles.Count(); ++i)
        tiles.Item(i).setBackColor(PageTileColor::InfoBackground);
    tiles.Select(index);
    tiles.Item(index).setBackColor(PageTileColor::Selected);
    refreshTiles();
}

void MDIMain::clearSelection() {
    PageTileList& tiles = m_services.engine.tiles();
    for (int i = 0; i < tiles.Count(); ++i) {
        tiles.Item(i).setSelected(false);
        tiles.Item(i).setBackColor(PageTileColor::InfoBackground);
    }
    refreshTiles();
}

void MDIMain::tileKeyDown(int index, int key) {
    if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
        return;
    // The highlight moves up with its call when the tiles close a gap, while the keyboard focus
    // stays on the widget: the key closes the highlighted call, and only the focused tile's
    // when none is highlighted. A red tile's call is closed already; its call point's newer call
    // is left alone.
    const PageTileList& tiles = m_services.engine.tiles();
    int target = index;
    for (int i = 0; i < tiles.Count(); ++i) {
        if (tiles.Item(i).Selected())
            target = i;
    }
    if (target >= tiles.Count())
        return;
    m_services.engine.removeCall(tiles.Item(target).CallId());
    clearSelection();
}

void MDIMain::showLineStates() {
    const std::pair<QLabel*, QString> lines[] = {{lblDsdLine, m_services.engine.dsdLineState()},
                                                 {lblPagerLine, m_services.engine.pagerLineState()},
                                                 {lblCallLog, m_services.engine.callLogState()}};
    for (const auto& [label, state] : lines) {
        label->setText(state);
        // A line that is down, or a call log that is not written, must catch the eye of whoever
        // is at the desk.
        label->setStyleSheet(state.endsWith(QLatin1String(": open")) ||
                                     state.endsWith(QLatin1String(": written"))
                                 ? QString()
                                 : QStringLiteral("QLabel { color: white; background: #c0392b; "
                                                  "padding: 1px 6px; font-weight: bold; }"));
    }
}

void MDIMain::showPageSentSign(bool visible) {
    if (!lblPageSent) {
        lblPageSent = new QLabel("Page Sent", this);
        lblPageSent->setObjectName("lblPageSent");
        lblPageSent->setAlignment(Qt::AlignCenter);
        lblPageSent->setStyleSheet("QLabel { background: #2e7d32; color: white; font-weight: "
                                   "bold; padding: 8px 16px; border-radius: 6px; }");
        lblPageSent->adjustSize();
    }
    if (visible) {
        // Near the lower-right corner, above the toolbar and the status bar.
        const int bottom = height() - statusBar()->height() - m_toolbar->height();
        lblPageSent->move(width() - lblPageSent->width() - 16, bottom - lblPageSent->height() - 12);
        lblPageSent->raise();
    }
    lblPageSent->setVisible(visible);
}

void MDIMain::updateClock() {
    const QDateTime now = m_services.clock.now();
    lblDate->setText(now.toString("dd/MM/yyyy"));
    lblTime->setText(now.toString("h:mm AP"));
}

void MDIMain::reloadCallPointsAndResidents() {
    m_services.engine.loadCallPoints();
    m_services.engine.loadResidents();
}

void MDIMain::reloadSettings() {
    m_services.engine.reloadSettings();
    emit settingsApplied();
}

void MDIMain::showGroupState(const QString& text, bool configured, bool working) {
    lblGroup->setText(text);
    lblGroup->setVisible(configured);
    // A copy that does not go is for the office to see to, not an alarm: paging goes on.
    lblGroup->setStyleSheet(working ? QString()
                                    : QStringLiteral("QLabel { background: #f0c36d; padding: 1px "
                                                     "6px; }"));
}

void MDIMain::reloadMacros() {
    m_services.engine.reloadMacros();
    addMacroButtons();
}
