#include "frmSetComPorts.h"

#include "UserPrompt.h"

#include <QComboBox>

namespace {

constexpr int HighestPort = 64;

} // namespace

bool isPortNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

frmSetComPorts::frmSetComPorts(UserPrompt& prompt, QWidget* parent)
    : OkCancelDialog("Set COM Ports", prompt, parent) {
    cboDSD = new QComboBox;
    cboPager = new QComboBox;
    for (int port = 1; port <= HighestPort; ++port) {
        cboDSD->addItem(QString::number(port));
        cboPager->addItem(QString::number(port));
    }
    // The DSD may sit on a port outside the list; the pager list takes only its entries.
    cboDSD->setMinimumWidth(90);
    cboPager->setMinimumWidth(90);
    cboDSD->setEditable(true);
    cboDSD->setInsertPolicy(QComboBox::NoInsert);
    cboDSD->setCurrentIndex(cboDSD->findText("3"));
    cboPager->setCurrentIndex(cboDSD->currentIndex() + 1);

    addField("Select the COM Port for DSD communications", cboDSD);
    addField("Select the COM Port for Pager communications", cboPager);
}

QString frmSetComPorts::dsdPort() const {
    return cboDSD->currentText();
}

QString frmSetComPorts::pagerPort() const {
    return cboPager->currentText();
}

void frmSetComPorts::okClicked() {
    if (isPortNumber(dsdPort()) && isPortNumber(pagerPort())) {
        accept();
        return;
    }
    m_prompt.beep();
}

void frmSetComPorts::cancelClicked() {
    cboDSD->setCurrentIndex(-1);
    cboDSD->setEditText(QString());
    cboPager->setCurrentIndex(-1);
    closeCancelled();
}
