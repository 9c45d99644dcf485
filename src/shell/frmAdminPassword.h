#pragma once

#include "OkCancelDialog.h"

class QLineEdit;

// The first-run window that sets the administrator password, typed twice.
class frmAdminPassword : public OkCancelDialog {
    Q_OBJECT
public:
    frmAdminPassword(UserPrompt& prompt, QWidget* parent = nullptr);

    // The first box's text; empty after Cancel.
    QString password() const;

    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;

private:
    void okClicked() override;
    void cancelClicked() override;
};
