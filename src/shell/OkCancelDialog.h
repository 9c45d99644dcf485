#pragma once

#include <QDialog>

class QFormLayout;
class QPushButton;
class UserPrompt;

// A small modal window of labelled fields above the buttons "Ok" and "Cancel". The window decides
// itself, in its own handlers, whether a click closes it.
class OkCancelDialog : public QDialog {
    Q_OBJECT
public:
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Esc and the window's close button act exactly as Cancel, so nothing typed is kept.
    void reject() override { cancelClicked(); }

protected:
    OkCancelDialog(const QString& title, UserPrompt& prompt, QWidget* parent);

    void addField(const QString& label, QWidget* field);

    virtual void okClicked() = 0;
    // Empties the fields, then closes through closeCancelled().
    virtual void cancelClicked() = 0;
    void closeCancelled() { QDialog::reject(); }

    UserPrompt& m_prompt;

private:
    QFormLayout* m_form = nullptr;
};
