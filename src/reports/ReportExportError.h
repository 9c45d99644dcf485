#pragma once

#include <QString>

#include <stdexcept>

// An export that could not be written; the text says why, for the person who asked for it.
class ReportExportError : public std::runtime_error {
public:
    explicit ReportExportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};
