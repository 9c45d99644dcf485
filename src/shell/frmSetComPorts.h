#pragma once

#include "OkCancelDialog.h"
#include "SerialPortChoice.h"

// The first-run window that chooses the serial ports of the DSD and of the pager unit.
class frmSetComPorts : public OkCancelDialog {
    Q_OBJECT
public:
    frmSetComPorts(UserPrompt& prompt, QWidget* parent = nullptr);

    // The chosen texts; both empty after Cancel.
    QString dsdPort() const;
    QString pagerPort() const;

    SerialPortChoice* cboDSD = nullptr;
    SerialPortChoice* cboPager = nullptr;

private:
    void okClicked() override;
    void cancelClicked() override;
};

// True for a text that names a port: a number from 1 to 64 or an existing device path.
bool isPortNumber(const QString& text);
