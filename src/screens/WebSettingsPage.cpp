#include "WebSettingsPage.h"

#include "AdministratorPassword.h"
#include "MainWindowLink.h"
#include "NewPasswordPrompt.h"
#include "UserPrompt.h"
#include "clsSettings.h"
#include "ui_WebSettingsPage.h"

#include <QCoreApplication>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

const QString PasswordTitle = QStringLiteral("Viewing password");
const QString Loopback = QStringLiteral("127.0.0.1");
const QString EveryAddress = QStringLiteral("0.0.0.0");

// Stores the hash through a fresh copy of the row, so that only the password changes, whether
// or not the settings window is still open.
bool storeHash(const QSqlDatabase& db, const QString& hash, UserPrompt& prompt) {
    clsSettings stored;
    stored.Init(db);
    try {
        stored.Load();
        if (stored.Count() == 0)
            return false;
        stored.SelectedItem().setWebPassword(hash);
        stored.Save();
        return true;
    } catch (const std::exception& e) {
        prompt.message(PasswordTitle,
                       "The viewing password could not be stored: " + QString::fromUtf8(e.what()),
                       UserPrompt::Icon::Critical);
        return false;
    }
}

} // namespace

WebSettingsPage::WebSettingsPage(Services services, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::WebSettingsPage>()),
      m_services(std::move(services)) {
    ui->setupUi(this);
    showSettings();
    connectFields();
}

WebSettingsPage::~WebSettingsPage() = default;

void WebSettingsPage::showSettings() {
    clsSettingsItem* row = m_services.row();
    setEnabled(row != nullptr);
    if (!row)
        return;
    ui->chkWebEnabled->setChecked(row->WebEnabled());
    const bool loopback = row->WebAddress().trimmed() == Loopback;
    ui->optWebLoopback->setChecked(loopback);
    ui->optWebNetwork->setChecked(!loopback);
    ui->txtWebPort->setValue(row->WebPort());
    ui->txtWebCertificateFile->setText(row->WebCertificateFile());
    ui->txtWebKeyFile->setText(row->WebKeyFile());
    showPasswordState(!row->WebPassword().isEmpty());
}

void WebSettingsPage::showPasswordState(bool isSet) {
    ui->lblWebPassword->setText(isSet ? QStringLiteral("A viewing password is set")
                                      : QStringLiteral("No viewing password is set"));
    ui->cmdWebPasswordClear->setEnabled(isSet);
}

void WebSettingsPage::connectFields() {
    auto edits = [this](auto store) {
        return [this, store](auto value) {
            if (clsSettingsItem* row = m_services.row())
                (row->*store)(value);
        };
    };
    connect(ui->chkWebEnabled, &QCheckBox::clicked, this, edits(&clsSettingsItem::setWebEnabled));
    connect(ui->optWebLoopback, &QRadioButton::clicked, this,
            [set = edits(&clsSettingsItem::setWebAddress)] { set(Loopback); });
    connect(ui->optWebNetwork, &QRadioButton::clicked, this,
            [set = edits(&clsSettingsItem::setWebAddress)] { set(EveryAddress); });
    connect(ui->txtWebPort, &QSpinBox::valueChanged, this,
            [set = edits(&clsSettingsItem::setWebPort)](int port) { set(qint32(port)); });
    connect(ui->txtWebCertificateFile, &QLineEdit::textChanged, this,
            edits(&clsSettingsItem::setWebCertificateFile));
    connect(ui->txtWebKeyFile, &QLineEdit::textChanged, this,
            edits(&clsSettingsItem::setWebKeyFile));
    connect(ui->cmdWebCertificateFile, &QPushButton::clicked, this,
            [this] { chooseFile(ui->txtWebCertificateFile, "HTTPS certificate"); });
    connect(ui->cmdWebKeyFile, &QPushButton::clicked, this,
            [this] { chooseFile(ui->txtWebKeyFile, "HTTPS key"); });
    connect(ui->cmdWebPassword, &QPushButton::clicked, this, &WebSettingsPage::setPassword);
    connect(ui->cmdWebPasswordClear, &QPushButton::clicked, this,
            [this] { storePassword(QString()); });
}

void WebSettingsPage::chooseFile(QLineEdit* field, const QString& title) {
    const QString path = m_services.prompt.openFileName(
        title, field->text(), QStringLiteral("PEM files (*.pem *.crt *.key);;All files (*)"));
    if (!path.isEmpty())
        field->setText(path);
}

void WebSettingsPage::setPassword() {
    const std::optional<QString> typed =
        askNewPassword(m_services.prompt, PasswordTitle, QStringLiteral("viewing"));
    if (!typed)
        return;
    const QString password = *typed;
    ui->cmdWebPassword->setEnabled(false);
    ui->lblWebPassword->setText(QStringLiteral("Storing the viewing password..."));
    QPointer<WebSettingsPage> page(this);
    const bool wasSet = ui->cmdWebPasswordClear->isEnabled();
    QtConcurrent::run(&AdministratorPassword::hashed, password)
        .then(QCoreApplication::instance(),
              [page, wasSet, services = m_services](const QString& hash) {
                  const bool stored = storeHash(services.db, hash, services.prompt);
                  if (stored)
                      services.mainWindow.reloadSettings();
                  if (page) {
                      page->ui->cmdWebPassword->setEnabled(true);
                      page->showPasswordState(stored || wasSet);
                      if (stored)
                          emit page->passwordStored();
                  }
              });
}

void WebSettingsPage::storePassword(const QString& hash) {
    if (storeHash(m_services.db, hash, m_services.prompt)) {
        m_services.mainWindow.reloadSettings();
        showPasswordState(!hash.isEmpty());
        emit passwordStored();
    }
}
