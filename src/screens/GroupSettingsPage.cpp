#include "GroupSettingsPage.h"

#include "ui_GroupSettingsPage.h"

#include <QFileDialog>

GroupSettingsPage::GroupSettingsPage(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::GroupSettingsPage>()) {
    ui->setupUi(this);
    ui->cboGroupTlsMode->addItems(GroupSettings::tlsModes());
    connect(ui->cmdGroupPasswordFile, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, "Password file", ui->txtGroupPasswordFile->text());
        if (!file.isEmpty())
            ui->txtGroupPasswordFile->setText(file);
    });
    show(GroupSettings{});
}

GroupSettingsPage::~GroupSettingsPage() = default;

void GroupSettingsPage::show(const GroupSettings& settings) {
    ui->txtGroupHost->setText(settings.host);
    ui->txtGroupPort->setValue(settings.port);
    ui->txtGroupDatabase->setText(settings.database);
    ui->txtGroupUser->setText(settings.user);
    ui->txtGroupPasswordFile->setText(settings.passwordFile);
    ui->cboGroupTlsMode->setCurrentText(settings.tlsMode);
    ui->txtGroupHomeName->setText(settings.homeName);
    ui->chkGroupShareResidentNames->setChecked(settings.shareResidentNames);
    m_homeId = settings.homeId;
    ui->lblGroupHomeId->setText(m_homeId.isEmpty() ? QStringLiteral("(made when first stored)")
                                                   : m_homeId);
}

GroupSettings GroupSettingsPage::settings() const {
    GroupSettings result;
    result.host = ui->txtGroupHost->text();
    result.port = ui->txtGroupPort->value();
    result.database = ui->txtGroupDatabase->text();
    result.user = ui->txtGroupUser->text();
    result.passwordFile = ui->txtGroupPasswordFile->text();
    result.tlsMode = ui->cboGroupTlsMode->currentText();
    result.homeName = ui->txtGroupHomeName->text();
    result.homeId = m_homeId;
    result.shareResidentNames = ui->chkGroupShareResidentNames->isChecked();
    return result;
}
