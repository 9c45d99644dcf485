#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

// Timed call codes read from a file: each line "SECONDS TEXT" sends TEXT that many seconds after
// the previous one. Blank lines and lines starting with # are ignored.
class CodeScript : public QObject {
public:
    struct Step {
        int delayMs;
        QByteArray text;
    };

    // False with errorString() naming the file and line when a line is not "SECONDS TEXT".
    bool load(const QString& path);
    QString errorString() const { return m_error; }
    const QList<Step>& steps() const { return m_steps; }

    // Sends every step at its time, then calls onFinished.
    void play(std::function<void(const QByteArray&)> send, std::function<void()> onFinished);

private:
    void scheduleNext();

    QList<Step> m_steps;
    QString m_error;
    qsizetype m_next = 0;
    QTimer m_timer;
    std::function<void(const QByteArray&)> m_send;
    std::function<void()> m_onFinished;
};
