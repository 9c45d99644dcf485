#include "CodeScript.h"

#include <QFile>
#include <QRegularExpression>

bool CodeScript::load(const QString& path) {
    m_steps.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype gap = line.indexOf(spaces);
        bool isNumber = false;
        const double seconds = gap > 0 ? line.left(gap).toDouble(&isNumber) : 0.0;
        if (!isNumber || seconds < 0 || seconds > 86400) {
            m_error = QStringLiteral("%1:%2: expected \"SECONDS TEXT\", got \"%3\"")
                          .arg(path)
                          .arg(lineNumber)
                          .arg(line);
            return false;
        }
        m_steps.append({int(seconds * 1000 + 0.5), line.mid(gap).trimmed().toLocal8Bit()});
    }
    return true;
}

void CodeScript::play(std::function<void(const QByteArray&)> send,
                      std::function<void()> onFinished) {
    m_send = std::move(send);
    m_onFinished = std::move(onFinished);
    m_next = 0;
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_send(m_steps.at(m_next++).text);
        scheduleNext();
    });
    scheduleNext();
}

void CodeScript::scheduleNext() {
    if (m_next >= m_steps.size()) {
        m_onFinished();
        return;
    }
    m_timer.start(m_steps.at(m_next).delayMs);
}
