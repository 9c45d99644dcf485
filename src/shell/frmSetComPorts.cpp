#include "frmSetComPorts.h"

#include "SerialPortChoice.h"
#include "UserPrompt.h"

namespace {

const QString DsdCaption = QStringLiteral("COM Port for DSD communications");
const QString PagerCaption = QStringLiteral("COM Port for Pager communications");

} // namespace

bool isPortNumber(const QString& text) {
    return SerialPortChoice::refusal(QString(), text).isEmpty();
}

frmSetComPorts::frmSetComPorts(UserPrompt& prompt, QWidget* parent)
    : OkCancelDialog("Set COM Ports", prompt, parent) {
    // Both lists offer this machine's serial devices and the port numbers. The DSD may sit on a
    // port outside the list; the pager list takes only its entries.
    cboDSD = new SerialPortChoice;
    cboPager = new SerialPortChoice;
    cboPager->setEditable(false);
    cboDSD->setPort("3");
    cboPager->setPort("4");

    addField("Select the " + DsdCaption, cboDSD);
    addField("Select the " + PagerCaption, cboPager);
}

QString frmSetComPorts::dsdPort() const {
    return cboDSD->port();
}

QString frmSetComPorts::pagerPort() const {
    return cboPager->port();
}

void frmSetComPorts::okClicked() {
    QString refusal = SerialPortChoice::refusal(DsdCaption, dsdPort());
    if (refusal.isEmpty())
        refusal = SerialPortChoice::refusal(PagerCaption, pagerPort());
    if (refusal.isEmpty()) {
        accept();
        return;
    }
    m_prompt.beep();
    m_prompt.message(windowTitle(), refusal, UserPrompt::Icon::Exclamation);
}

void frmSetComPorts::cancelClicked() {
    cboDSD->setCurrentIndex(-1);
    cboDSD->setEditText(QString());
    cboPager->setCurrentIndex(-1);
    closeCancelled();
}
