#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class UserPrompt;

// The first-run window that sets the administrator password, typed twice.
class frmAdminPassword : public QDialog {
    Q_OBJECT
public:
    frmAdminPassword(UserPrompt& prompt, QWidget* parent = nullptr);

    // The first box's text; empty after Cancel.
    QString password() const;

    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void okClicked();
    void cancelClicked();

    UserPrompt& m_prompt;
};
