#pragma once

#include "OkCancelDialog.h"

class QComboBox;

// The first-run window that chooses the serial ports of the DSD and of the pager unit.
class frmSetComPorts : public OkCancelDialog {
    Q_OBJECT
public:
    frmSetComPorts(UserPrompt& prompt, QWidget* parent = nullptr);

    // The chosen texts; both empty after Cancel.
    QString dsdPort() const;
    QString pagerPort() const;

    QComboBox* cboDSD = nullptr;
    QComboBox* cboPager = nullptr;

private:
    void okClicked() override;
    void cancelClicked() override;
};

// True for a text that is a whole number (the port choices).
bool isPortNumber(const QString& text);
