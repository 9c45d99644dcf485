#pragma once

#include <QString>
#include <QStringList>

// The page FIFO: complete page commands waiting for the pager unit, oldest first.
class clsQueue {
public:
    void Push(const QString& text) { m_entries.append(text); }
    // The first entry, taken out; the empty text when there is none.
    QString Pop();
    // The first entry, left in place; the empty text when there is none.
    QString Front() const { return m_entries.isEmpty() ? QString() : m_entries.first(); }
    qint32 Count() const { return static_cast<qint32>(m_entries.size()); }
    // Every entry in order, each followed by a comma (the queue view splits it at the commas).
    QString pokeQueue() const;

private:
    QStringList m_entries;
};
