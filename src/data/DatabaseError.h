#pragma once

#include <QString>
#include <stdexcept>

// A failed database operation. Collections and the schema upgrade report their failures as this
// error; its text is the database's own message, prefixed with what was being done.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};
