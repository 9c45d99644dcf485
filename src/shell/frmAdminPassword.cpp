#include "frmAdminPassword.h"

#include "UserPrompt.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAdminPassword::frmAdminPassword(UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt) {
    setWindowTitle("Configure Administrator Password");
    txtPassword = new QLineEdit;
    txtConfirm = new QLineEdit;
    for (QLineEdit* box : {txtPassword, txtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMinimumWidth(220);
    }
    auto* form = new QFormLayout;
    form->addRow("Password", txtPassword);
    form->addRow("Confirm Password", txtConfirm);

    cmdOk = new QPushButton("Ok");
    cmdCancel = new QPushButton("Cancel");
    cmdOk->setDefault(true);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    // The buttons decide themselves when the window closes.
    disconnect(buttons, nullptr, this, nullptr);
    connect(cmdOk, &QPushButton::clicked, this, &frmAdminPassword::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAdminPassword::cancelClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString frmAdminPassword::password() const {
    return txtPassword->text();
}

void frmAdminPassword::okClicked() {
    if (txtPassword->text().trimmed().isEmpty() || txtConfirm->text().trimmed().isEmpty())
        return;
    if (txtPassword->text() != txtConfirm->text()) {
        m_prompt.message(windowTitle(), "The passwords did not match. Please reenter the password.",
                         UserPrompt::Icon::Information);
        txtPassword->setFocus();
        txtPassword->selectAll();
        return;
    }
    accept();
}

void frmAdminPassword::cancelClicked() {
    txtPassword->clear();
    txtConfirm->clear();
    reject();
}
