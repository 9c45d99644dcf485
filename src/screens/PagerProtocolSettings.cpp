#include "PagerProtocolSettings.h"
#include "ui_PagerProtocolSettings.h"

#include "NameValueCollection.h"
#include "PagerProtocolChoice.h"
#include "clsSettingsItem.h"

#include <QRegularExpressionValidator>

namespace {

// The combo boxes' first entry leaves the frame to the protocol; the others name it.
const QStringList DataBitsValues = {QString(), QStringLiteral("7"), QStringLiteral("8")};
const QStringList ParityValues = {QString(), QStringLiteral("N"), QStringLiteral("E"),
                                  QStringLiteral("O")};

void validate(QLineEdit* field, const char* pattern) {
    // The separator of the stored options can never be typed.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), field));
}

} // namespace

PagerProtocolSettings::PagerProtocolSettings(std::function<clsSettingsItem*()> row, QWidget* parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::PagerProtocolSettings>()), m_row(std::move(row)) {
    ui->setupUi(this);
    validate(ui->txtTapPassword, "[A-Za-z0-9]{0,8}");
    validate(ui->txtEspaOwnAddress, "[0-9]");
    validate(ui->txtEspaPagingAddress, "[0-9]");
    validate(ui->txtEspaBeepCoding, "[0-9]{0,2}");
    validate(ui->txtEspaCallType, "[0-9]{0,2}");
    showOptionsOf(PagerProtocolChoice::CaCommand);
    connect(ui->cboPagerProtocol, &QComboBox::currentIndexChanged, this, [this](int index) {
        showOptionsOf(index);
        store();
    });
    for (QLineEdit* field : {ui->txtTapPassword, ui->txtEspaOwnAddress, ui->txtEspaPagingAddress,
                             ui->txtEspaBeepCoding, ui->txtEspaCallType})
        connect(field, &QLineEdit::textChanged, this, &PagerProtocolSettings::store);
    for (QComboBox* box : {ui->cboDataBits, ui->cboParity})
        connect(box, &QComboBox::currentIndexChanged, this, &PagerProtocolSettings::store);
}

PagerProtocolSettings::~PagerProtocolSettings() = default;

void PagerProtocolSettings::showSettings(const clsSettingsItem& settings) {
    m_showing = true;
    const PagerProtocolChoice choice(settings.PagerProtocol(), settings.PagerProtocolOptions());
    ui->cboPagerProtocol->setCurrentIndex(choice.protocol());
    showOptionsOf(choice.protocol());
    ui->txtTapPassword->setText(choice.option(PagerProtocolChoice::TapPassword));
    ui->txtEspaOwnAddress->setText(choice.option(PagerProtocolChoice::EspaOwnAddress));
    ui->txtEspaPagingAddress->setText(choice.option(PagerProtocolChoice::EspaPagingAddress));
    ui->txtEspaBeepCoding->setText(choice.option(PagerProtocolChoice::EspaBeepCoding));
    ui->txtEspaCallType->setText(choice.option(PagerProtocolChoice::EspaCallType));
    ui->cboDataBits->setCurrentIndex(
        std::max(0, int(DataBitsValues.indexOf(choice.option(PagerProtocolChoice::DataBits)))));
    ui->cboParity->setCurrentIndex(std::max(
        0, int(ParityValues.indexOf(choice.option(PagerProtocolChoice::Parity).toUpper()))));
    m_showing = false;
}

void PagerProtocolSettings::showOptionsOf(int protocol) {
    const QList<QWidget*> tap = {ui->lblTapPassword, ui->txtTapPassword};
    const QList<QWidget*> espa = {ui->lblEspaOwnAddress,    ui->txtEspaOwnAddress,
                                  ui->lblEspaPagingAddress, ui->txtEspaPagingAddress,
                                  ui->lblEspaBeepCoding,    ui->txtEspaBeepCoding,
                                  ui->lblEspaCallType,      ui->txtEspaCallType};
    for (QWidget* widget : tap)
        widget->setVisible(protocol == PagerProtocolChoice::Tap);
    for (QWidget* widget : espa)
        widget->setVisible(protocol == PagerProtocolChoice::Espa);
}

void PagerProtocolSettings::store() {
    clsSettingsItem* settings = m_row ? m_row() : nullptr;
    if (m_showing || !settings)
        return;
    const int protocol = ui->cboPagerProtocol->currentIndex();
    NameValueCollection options;
    const auto add = [&options](const QString& name, const QString& value) {
        if (!value.isEmpty())
            options.Add(name, value);
    };
    // Only the chosen protocol's options are kept: a later choice starts from its defaults.
    if (protocol == PagerProtocolChoice::Tap)
        add(PagerProtocolChoice::TapPassword, ui->txtTapPassword->text());
    if (protocol == PagerProtocolChoice::Espa) {
        add(PagerProtocolChoice::EspaOwnAddress, ui->txtEspaOwnAddress->text());
        add(PagerProtocolChoice::EspaPagingAddress, ui->txtEspaPagingAddress->text());
        add(PagerProtocolChoice::EspaBeepCoding, ui->txtEspaBeepCoding->text());
        add(PagerProtocolChoice::EspaCallType, ui->txtEspaCallType->text());
    }
    add(PagerProtocolChoice::DataBits, DataBitsValues.value(ui->cboDataBits->currentIndex()));
    add(PagerProtocolChoice::Parity, ParityValues.value(ui->cboParity->currentIndex()));
    settings->setPagerProtocol(static_cast<qint16>(protocol));
    settings->setPagerProtocolOptions(options.ToString(PagerProtocolChoice::Separator));
}
