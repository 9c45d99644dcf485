#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

// Keeps a time-of-day field to the characters a time can be typed with. Editing and navigation
// keys (Backspace, Delete, arrows, Tab) and shortcuts always pass.
class TimeFieldKeyFilter : public QObject {
    Q_OBJECT
public:
    // The characters the field accepts besides the digits, such as ".:" or ".: APMapm".
    TimeFieldKeyFilter(QLineEdit* field, const QString& acceptedCharacters);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    QString m_accepted;
};
