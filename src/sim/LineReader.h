#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <functional>

// Reads text lines from a descriptor (standard input) as they are typed, without blocking the
// event loop. A line feed ends a line; a trailing carriage return is dropped.
class LineReader : public QObject {
public:
    using LineHandler = std::function<void(const QByteArray& line)>;
    using EndHandler = std::function<void()>;

    LineReader(int fd, LineHandler onLine, EndHandler onEnd);

private:
    void readAvailable();

    int m_fd;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
    LineHandler m_onLine;
    EndHandler m_onEnd;
};
