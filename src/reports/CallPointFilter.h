#pragma once

#include <QString>
#include <QStringList>

// The call points typed into the activity wizard ("1, 3, 15"), as the four-digit codes the log
// holds ('0001', '0003', '0015'). An item that is not a number of at most four digits would
// match no call at all, so the whole list is refused with a message naming it.
class CallPointFilter {
public:
    explicit CallPointFilter(const QString& typed);

    bool isValid() const noexcept { return m_error.isEmpty(); }
    // Empty when the text is empty: every call point.
    const QStringList& codes() const noexcept { return m_codes; }
    const QString& error() const noexcept { return m_error; }

private:
    QStringList m_codes;
    QString m_error;
};
