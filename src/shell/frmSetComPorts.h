#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class UserPrompt;

// The first-run window that chooses the serial ports of the DSD and of the pager unit.
class frmSetComPorts : public QDialog {
    Q_OBJECT
public:
    frmSetComPorts(UserPrompt& prompt, QWidget* parent = nullptr);

    // The chosen texts; both empty after Cancel.
    QString dsdPort() const;
    QString pagerPort() const;

    QComboBox* cboDSD = nullptr;
    QComboBox* cboPager = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void okClicked();
    void cancelClicked();

    UserPrompt& m_prompt;
};

// True for a text that is a whole number (the port choices).
bool isPortNumber(const QString& text);
