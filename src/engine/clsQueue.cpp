#include "clsQueue.h"

QString clsQueue::Pop() {
    return m_entries.isEmpty() ? QString() : m_entries.takeFirst();
}

QString clsQueue::pokeQueue() const {
    QString text;
    for (const QString& entry : m_entries)
        text += entry + QLatin1Char(',');
    return text;
}
