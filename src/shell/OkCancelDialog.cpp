#include "OkCancelDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

OkCancelDialog::OkCancelDialog(const QString& title, UserPrompt& prompt, QWidget* parent)
    : QDialog(parent), m_prompt(prompt) {
    setWindowTitle(title);
    m_form = new QFormLayout;
    cmdOk = new QPushButton("Ok");
    cmdCancel = new QPushButton("Cancel");
    cmdOk->setDefault(true);
    // Placed by the button box for the desktop's order, but not wired to accept and reject.
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(cmdOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    disconnect(buttons, nullptr, this, nullptr);
    connect(cmdOk, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelClicked(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(buttons);
}

void OkCancelDialog::addField(const QString& label, QWidget* field) {
    // The fields come before the buttons in the tab order, and the first one has the focus, so
    // a typist starts in the first field and Return presses Ok.
    const int row = m_form->rowCount();
    m_form->addRow(label, field);
    if (row == 0)
        field->setFocus();
    else
        setTabOrder(m_form->itemAt(row - 1, QFormLayout::FieldRole)->widget(), field);
    setTabOrder(field, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
}
