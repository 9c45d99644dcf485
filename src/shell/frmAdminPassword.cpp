#include "frmAdminPassword.h"

#include "UserPrompt.h"

#include <QLineEdit>

frmAdminPassword::frmAdminPassword(UserPrompt& prompt, QWidget* parent)
    : OkCancelDialog("Configure Administrator Password", prompt, parent) {
    txtPassword = new QLineEdit;
    txtConfirm = new QLineEdit;
    for (QLineEdit* box : {txtPassword, txtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMinimumWidth(220);
    }
    addField("Password", txtPassword);
    addField("Confirm Password", txtConfirm);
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
    closeCancelled();
}
