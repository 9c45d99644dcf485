#include "frmSettings.h"

#include "DebugLog.h"
#include "FormatString.h"
#include "GroupSettingsPage.h"
#include "MainWindowLink.h"
#include "NewPasswordPrompt.h"
#include "PagerMacroEditor.h"
#include "PagerProtocolSettings.h"
#include "PasswordKeyDerivation.h"
#include "RememberedValues.h"
#include "ResponseTargetSettings.h"
#include "SelectAllOnEntry.h"
#include "TimeFieldKeyFilter.h"
#include "TimeOfDay.h"
#include "UserPrompt.h"
#include "WebSettingsPage.h"
#include "ui_frmSettings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <exception>

namespace {

constexpr qint16 DsdPortKind = 0;
constexpr qint16 PagerPortKind = 1;
constexpr qint16 PagerUnit = 1;

const QStringList PageKeys = {"about",     "settings",    "communications",
                              "messaging", "pagermacros", "browser"};

const QString DefaultWorkstationMessage = QStringLiteral("Respond to %CN: %RF %RS");
const QString DefaultPagerMessage = QStringLiteral("Paging %PU: Go to %CN Patient %RF %RS");
const QString DefaultCancelledMessage = QStringLiteral("Cancelled: %CN");
const QString PasswordTitle = QStringLiteral("Change administrator password");

// The time as the workstation shows it, without the zone that some long formats carry; in the
// plain 24-hour form when the workstation's form could not be typed back.
QString timeText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    const QString text = QLocale::system().toString(time, format.trimmed());
    return IsTimeOfDay(text) ? text : time.toString(QStringLiteral("HH:mm:ss"));
}

void showValidity(QLineEdit* field, bool valid) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, valid ? QColor(Qt::black) : QColor(255, 0, 0));
    field->setPalette(palette);
}

} // namespace

frmSettings::frmSettings(Services services, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmSettings>()), m_services(std::move(services)) {
    ui->setupUi(this);
    ui->tabSelection->addTab(
        new WebSettingsPage({m_services.db, m_services.prompt, m_services.mainWindow,
                             [this] { return settingsRow(); }},
                            this),
        QStringLiteral("Browser"));
    for (int i = 0; i < PageKeys.size(); ++i)
        ui->tabSelection->tabBar()->setTabData(i, PageKeys.at(i));

    // 1. The ports.
    ui->txtPort->setPort(RememberedValues::GetRememberedPort(DsdPortKind, QStringLiteral("1")));
    ui->txtPagerCommPort->setPort(
        RememberedValues::GetRememberedPort(PagerPortKind, QStringLiteral("2")));
    // 2. About.
    ui->lblProductName->setText(m_services.applicationTitle);
    ui->lblVersionNumber->setText(m_services.version);
    // The pager unit's protocol, below the communications page's own fields.
    m_pagerProtocol = new PagerProtocolSettings([this] { return settingsRow(); }, this);
    ui->lytCommunications->removeItem(ui->spcCommunications);
    ui->lytCommunications->addWidget(m_pagerProtocol, 5, 0, 1, 2);
    ui->lytCommunications->addItem(ui->spcCommunications, 6, 0);
    // The care group's page, a page of its own.
    m_groupPage = new GroupSettingsPage;
    m_groupPage->setObjectName("picSelectionGroup");
    ui->tabSelection->tabBar()->setTabData(ui->tabSelection->addTab(m_groupPage, "Group"),
                                           QStringLiteral("group"));
    // 3. and 4.
    loadSettings();
    connectSettingsFields();
    ui->lytSettings->addWidget(new ResponseTargetSettings([this] { return settingsRow(); }), 4, 1,
                               Qt::AlignTop);
    loadMacros();
    // 5. Only while debug mode is on.
    ui->cmdNuke->setEnabled(DebugLog::debugMode());
    // 6.
    showPage(PageKeys.first());

    connect(ui->cmdSave, &QPushButton::clicked, this, &frmSettings::apply);
    connect(ui->cmdOk, &QPushButton::clicked, this, [this] {
        if (apply())
            accept();
    });
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdResetMessage, &QPushButton::clicked, this, &frmSettings::resetMessages);
    connect(ui->cmdChangePassword, &QPushButton::clicked, this, &frmSettings::changePassword);
    connect(ui->cmdNuke, &QPushButton::clicked, this, &frmSettings::restoreFactoryDefaults);
}

frmSettings::~frmSettings() = default;

void frmSettings::showPage(const QString& key) {
    const auto index = PageKeys.indexOf(key);
    if (index >= 0)
        ui->tabSelection->setCurrentIndex(static_cast<int>(index));
}

PagerMacroEditor* frmSettings::macroEditor(int index) const {
    return findChild<PagerMacroEditor*>(QStringLiteral("PagerMacro_%1").arg(index));
}

clsSettingsItem* frmSettings::settingsRow() {
    return m_settings.Count() > 0 ? &m_settings.SelectedItem() : nullptr;
}

void frmSettings::loadSettings() {
    m_settings.Init(m_services.db);
    try {
        m_settings.Load();
        if (clsSettingsItem* settings = settingsRow()) {
            showSettings(*settings);
            m_groupPage->show(GroupSettings::from(*settings));
        }
    } catch (const std::exception& e) {
        m_settings.Clear();
        showError(QStringLiteral("The settings could not be read."), e);
    }
    // Without a settings row there is nothing to edit but the ports.
    for (QWidget* page :
         {ui->picSelection_1, ui->picSelection_3, static_cast<QWidget*>(m_groupPage)})
        page->setEnabled(settingsRow() != nullptr);
    ui->chkPagerHandshakeSupport->setEnabled(settingsRow() != nullptr);
    findChild<WebSettingsPage*>()->showSettings();
    m_pagerProtocol->setEnabled(settingsRow() != nullptr);
}

void frmSettings::showSettings(clsSettingsItem& settings) {
    ui->txtMessageWorkstation->setText(settings.MessageWorkstation());
    ui->txtMessagePager->setText(settings.MessagePager());
    ui->txtMessagePagerCancelled->setText(settings.MessagePagerCancelled());
    ui->chkWatchdogEnabled->setChecked(settings.WatchdogEnabled());
    ui->txtWatchdogTimeoutValue->setText(QString::number(settings.WatchdogMinuteValue()));
    ui->chkIgnoreUnnamedCallPoints->setChecked(settings.IgnoreUnnamedCallPoints());
    const std::pair<const char*, qint16> sounds[] = {
        {"optSoundNormalSettings_%1", settings.PlayNormalSound()},
        {"optSoundAlertSettings_%1", settings.PlayAlertSound()}};
    for (const auto& [name, index] : sounds) {
        if (auto* option = findChild<QRadioButton*>(QString::fromLatin1(name).arg(index)))
            option->setChecked(true);
    }
    ui->chkPagerHandshakeSupport->setChecked(settings.UsePagerHandshake());
    ui->lblPagerHandshakeSupport->setEnabled(!settings.UsePagerHandshake());
    showWaitLine(settings.SecondsBetweenPagerPages());
    m_pagerProtocol->showSettings(settings);
    ui->txtScheduleVolUpTime->setText(timeText(settings.ScheduleVolumeUpTime()));
    ui->txtScheduleVolDownTime->setText(timeText(settings.ScheduleVolumeDownTime()));
}

void frmSettings::showWaitLine(qint16 seconds) {
    ui->lblPagerHandshakeSupport->setText(FormatString(
        QStringLiteral("Wait {0} seconds before communicating with Pagers"), {seconds}));
}

void frmSettings::connectSettingsFields() {
    // Every edit goes into the window's settings row at once; it is stored by Apply.
    auto edits = [this](auto store) {
        return [this, store](auto value) {
            if (clsSettingsItem* settings = settingsRow())
                (settings->*store)(value);
        };
    };
    const std::pair<const char*, void (clsSettingsItem::*)(qint16)> soundGroups[] = {
        {"optSoundNormalSettings_%1", &clsSettingsItem::setPlayNormalSound},
        {"optSoundAlertSettings_%1", &clsSettingsItem::setPlayAlertSound}};
    for (const auto& [name, store] : soundGroups) {
        auto* group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i)
            group->addButton(findChild<QRadioButton*>(QString::fromLatin1(name).arg(i)), i);
        connect(group, &QButtonGroup::idClicked, this,
                [set = edits(store)](int index) { set(static_cast<qint16>(index)); });
    }
    connect(ui->chkIgnoreUnnamedCallPoints, &QCheckBox::clicked, this,
            edits(&clsSettingsItem::setIgnoreUnnamedCallPoints));
    connect(ui->chkWatchdogEnabled, &QCheckBox::clicked, this,
            edits(&clsSettingsItem::setWatchdogEnabled));
    connect(ui->chkPagerHandshakeSupport, &QCheckBox::clicked, this,
            [this, set = edits(&clsSettingsItem::setUsePagerHandshake)](bool ticked) {
                set(ticked);
                ui->lblPagerHandshakeSupport->setEnabled(!ticked);
            });
    connect(ui->txtMessageWorkstation, &QLineEdit::textChanged, this,
            edits(&clsSettingsItem::setMessageWorkstation));
    connect(ui->txtMessagePager, &QLineEdit::textChanged, this,
            edits(&clsSettingsItem::setMessagePager));
    connect(ui->txtMessagePagerCancelled, &QLineEdit::textChanged, this,
            edits(&clsSettingsItem::setMessagePagerCancelled));
    connect(ui->txtWatchdogTimeoutValue, &QLineEdit::textChanged, this,
            &frmSettings::watchdogMinutesChanged);
    selectAllOnEntry(ui->txtScheduleVolUpTime);
    selectAllOnEntry(ui->txtScheduleVolDownTime);
    new TimeFieldKeyFilter(ui->txtScheduleVolUpTime, QStringLiteral(".:"));
    new TimeFieldKeyFilter(ui->txtScheduleVolDownTime, QStringLiteral(".: APM"));
    connectTimeField(ui->txtScheduleVolUpTime, &clsSettingsItem::setScheduleVolumeUpTime);
    connectTimeField(ui->txtScheduleVolDownTime, &clsSettingsItem::setScheduleVolumeDownTime);
}

void frmSettings::connectTimeField(QLineEdit* field, void (clsSettingsItem::*store)(const QTime&)) {
    connect(field, &QLineEdit::textChanged, this, [this, field, store](const QString& text) {
        const QTime time = ParseTimeOfDay(text);
        showValidity(field, time.isValid());
        clsSettingsItem* settings = settingsRow();
        if (time.isValid() && settings)
            (settings->*store)(time);
    });
}

void frmSettings::watchdogMinutesChanged(const QString& text) {
    bool ok = false;
    float minutes = QLocale::system().toFloat(text, &ok);
    if (!ok)
        minutes = text.toFloat(&ok);
    // A watchdog of no minutes, or fewer, would close every call before anyone is paged.
    const bool valid = ok && minutes > 0;
    showValidity(ui->txtWatchdogTimeoutValue, valid);
    clsSettingsItem* settings = settingsRow();
    if (valid && settings)
        settings->setWatchdogMinuteValue(minutes);
}

void frmSettings::loadMacros() {
    m_macros.Init(m_services.db);
    try {
        m_macros.Load();
        // Empty texts, not missing ones: the table wants a text.
        const QString none = QStringLiteral("");
        auto addDefault = [this, &none](const QString& caption) {
            m_macros.Add(false, caption, none, none, none, PagerUnit, 0);
        };
        if (m_macros.Count() == 0) {
            addDefault(QStringLiteral("Open Gate"));
            addDefault(QStringLiteral("Close Gate"));
        }
        if (m_macros.Count() == 2) {
            addDefault(QStringLiteral("Volume Up"));
            addDefault(QStringLiteral("Volume Down"));
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("The pager macros could not be read."), e);
    }
    for (int i = 0; i < MacroEditorCount; ++i) {
        PagerMacroEditor* editor = macroEditor(i);
        const bool hasMacro = i < m_macros.Count();
        editor->setEnabled(hasMacro);
        if (hasMacro)
            editor->showMacro(m_macros.Items(i));
    }
}

bool frmSettings::portsAreValid() {
    const std::pair<SerialPortChoice*, QLabel*> fields[] = {
        {ui->txtPort, ui->lblPort}, {ui->txtPagerCommPort, ui->lblPagerCommPort}};
    for (const auto& [field, caption] : fields) {
        const QString refusal = SerialPortChoice::refusal(caption->text(), field->port());
        if (refusal.isEmpty())
            continue;
        showPage(QStringLiteral("communications"));
        field->setFocus();
        m_services.prompt.message(windowTitle(), refusal, UserPrompt::Icon::Exclamation);
        return false;
    }
    return true;
}

bool frmSettings::apply() {
    // A port the lines could not open is refused before anything is stored.
    if (!portsAreValid())
        return false;
    const GroupSettings group = m_groupPage->settings();
    if (const QString problem = group.problem(); settingsRow() && !problem.isEmpty()) {
        ui->tabSelection->setCurrentWidget(m_groupPage);
        m_services.prompt.message(windowTitle(), problem, UserPrompt::Icon::Exclamation);
        return false;
    }
    RememberedValues::SaveRememberedPort(DsdPortKind, ui->txtPort->port());
    RememberedValues::SaveRememberedPort(PagerPortKind, ui->txtPagerCommPort->port());
    try {
        if (clsSettingsItem* settings = settingsRow()) {
            group.saveTo(*settings);
            m_settings.Save();
            m_groupPage->show(GroupSettings::from(*settings));
        }
    } catch (const std::exception& e) {
        showError(QStringLiteral("The settings could not be saved."), e);
        return false;
    }
    m_services.mainWindow.reloadSettings();
    try {
        const int count = std::min(MacroEditorCount, m_macros.Count());
        for (int i = 0; i < count; ++i)
            macroEditor(i)->copyTo(m_macros.Items(i));
        m_macros.Save();
    } catch (const std::exception& e) {
        showError(QStringLiteral("The pager macros could not be saved."), e);
        return false;
    }
    return true;
}

void frmSettings::resetMessages() {
    ui->txtMessageWorkstation->setText(DefaultWorkstationMessage);
    ui->txtMessagePager->setText(DefaultPagerMessage);
    ui->txtMessagePagerCancelled->setText(DefaultCancelledMessage);
    try {
        m_settings.Save();
        m_services.mainWindow.reloadSettings();
    } catch (const std::exception& e) {
        showError(QStringLiteral("The settings could not be saved."), e);
    }
}

void frmSettings::changePassword() {
    // A fresh copy of the row, so that the change stores the password and nothing else.
    clsSettings stored;
    stored.Init(m_services.db);
    try {
        stored.Load();
        if (stored.Count() == 0)
            return;
        const QString current = stored.SelectedItem().AdministratorPassword();
        if (!current.isEmpty()) {
            const QString typed = m_services.prompt.inputPassword(
                PasswordTitle, QStringLiteral("Enter the current Administrator password"));
            if (typed.isEmpty())
                return;
            if (!PasswordKeyDerivation::matches(this, current, typed)) {
                m_services.prompt.message(PasswordTitle, QStringLiteral("Incorrect password"),
                                          UserPrompt::Icon::Exclamation);
                return;
            }
        }
        const std::optional<QString> password =
            askNewPassword(m_services.prompt, PasswordTitle, QStringLiteral("Administrator"));
        if (!password)
            return;
        stored.SelectedItem().setAdministratorPassword(
            PasswordKeyDerivation::hashed(this, *password));
        stored.Save();
        m_services.prompt.message(PasswordTitle,
                                  QStringLiteral("The Administrator password has been changed."),
                                  UserPrompt::Icon::Information);
    } catch (const std::exception& e) {
        showError(QStringLiteral("The Administrator password could not be changed."), e);
    }
}

void frmSettings::restoreFactoryDefaults() {
    const QString title = m_services.applicationTitle;
    if (m_services.prompt.askYesNo(title, "This will completely remove all Settings from " + title +
                                              " and will automatically Quit. Are you sure you "
                                              "wish to continue?") != UserPrompt::Answer::Yes)
        return;
    if (!m_settings.RestoreFactoryDefaults()) {
        m_services.prompt.message(
            title,
            QStringLiteral("There appears to be a problem restoring this database to "
                           "Factory Defaults"),
            UserPrompt::Icon::None);
        return;
    }
    m_services.prompt.message(
        title, title + " has been restored to factory defaults. " + title + " must be restarted.",
        UserPrompt::Icon::Information);
    m_programEnded = true;
    m_services.endProgram();
    reject();
}

void frmSettings::done(int result) {
    QDialog::done(result);
    // The engine, the main window's macro buttons and its triggers follow what is stored now,
    // however the window was closed.
    if (!m_programEnded) {
        m_services.mainWindow.reloadSettings();
        m_services.mainWindow.reloadMacros();
    }
}

void frmSettings::showError(const QString& what, const std::exception& e) {
    m_services.prompt.message(windowTitle(), what + "\n\n" + QString::fromUtf8(e.what()),
                              UserPrompt::Icon::Exclamation);
}
