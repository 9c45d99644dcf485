#include "PagerMacroEditor.h"

#include "SelectAllOnEntry.h"
#include "clsPagerMacroItem.h"
#include "ui_PagerMacroEditor.h"

#include <QIntValidator>

namespace {

constexpr int PagerPort = 1;
constexpr int HighestCallPoint = 9999;

} // namespace

PagerMacroEditor::PagerMacroEditor(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::PagerMacroEditor>()) {
    ui->setupUi(this);
    selectAllOnEntry(ui->txtToolbarText);
    selectAllOnEntry(ui->txtMacroText1);
    ui->txtMacroCallPointTrigger1->setValidator(
        new QIntValidator(0, HighestCallPoint, ui->txtMacroCallPointTrigger1));
    connect(ui->cboSendToDevice, &QComboBox::currentIndexChanged, this,
            &PagerMacroEditor::showPagerFields);
    showPagerFields();
}

PagerMacroEditor::~PagerMacroEditor() = default;

QString PagerMacroEditor::ToolbarText() const {
    return ui->txtToolbarText->text();
}
void PagerMacroEditor::setToolbarText(const QString& value) {
    ui->txtToolbarText->setText(value);
}

QString PagerMacroEditor::MacroText1() const {
    return ui->txtMacroText1->text();
}
void PagerMacroEditor::setMacroText1(const QString& value) {
    ui->txtMacroText1->setText(value);
}

QString PagerMacroEditor::PagerID() const {
    return ui->txtPagerID->text();
}
void PagerMacroEditor::setPagerID(const QString& value) {
    ui->txtPagerID->setText(value);
}

qint16 PagerMacroEditor::SendToDevice() const {
    return static_cast<qint16>(ui->cboSendToDevice->currentIndex());
}
void PagerMacroEditor::setSendToDevice(qint16 value) {
    // Any value but 0 means the pager unit.
    ui->cboSendToDevice->setCurrentIndex(value == 0 ? 0 : PagerPort);
}

qint16 PagerMacroEditor::ActivateTrigger1On() const {
    return static_cast<qint16>(ui->cboActivateTrigger1On->currentIndex());
}
void PagerMacroEditor::setActivateTrigger1On(qint16 value) {
    ui->cboActivateTrigger1On->setCurrentIndex(value == 1 ? 1 : 0);
}

qint16 PagerMacroEditor::MacroCallPointTrigger1() const {
    bool ok = false;
    const int number = ui->txtMacroCallPointTrigger1->text().toInt(&ok);
    return ok ? static_cast<qint16>(number) : 0;
}
void PagerMacroEditor::setMacroCallPointTrigger1(qint16 value) {
    ui->txtMacroCallPointTrigger1->setText(value < 1 ? QString() : QString::number(value));
}

bool PagerMacroEditor::IsDisplayed() const {
    return ui->chkIsDisplayed->isChecked();
}
void PagerMacroEditor::setIsDisplayed(bool value) {
    ui->chkIsDisplayed->setChecked(value);
}

void PagerMacroEditor::showMacro(const clsPagerMacroItem& macro) {
    setIsDisplayed(macro.Enabled());
    setToolbarText(macro.DisplayAs());
    setMacroText1(macro.Macro1());
    setPagerID(macro.PagerID());
    setSendToDevice(macro.SendToDevice());
    setActivateTrigger1On(macro.ActivateTrigger1On());
    setMacroCallPointTrigger1(macro.MacroCallPointTrigger1());
}

void PagerMacroEditor::copyTo(clsPagerMacroItem& macro) const {
    macro.setEnabled(IsDisplayed());
    macro.setDisplayAs(ToolbarText());
    macro.setMacro1(MacroText1());
    macro.setPagerID(PagerID());
    macro.setSendToDevice(SendToDevice());
    macro.setActivateTrigger1On(ActivateTrigger1On());
    macro.setMacroCallPointTrigger1(MacroCallPointTrigger1());
}

void PagerMacroEditor::showPagerFields() {
    const bool pagerPort = ui->cboSendToDevice->currentIndex() == PagerPort;
    const std::initializer_list<QWidget*> pagerFields = {ui->lblPagerID,
                                                         ui->txtPagerID,
                                                         ui->lblMacroCallPointTrigger1,
                                                         ui->txtMacroCallPointTrigger1,
                                                         ui->lblActivateTrigger1On,
                                                         ui->cboActivateTrigger1On};
    for (QWidget* field : pagerFields)
        field->setVisible(pagerPort);
}
