#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class SerialLine;

// Keeps one serial line connected: a line that fails while open, or that could not be opened at
// start-up, is tried again every few seconds until it opens, so a pulled-out adapter or a flaky
// cable costs calls only while it is really gone. Its state is always known, for the status bar
// and the log.
class LineWatch {
public:
    static constexpr int RetrySeconds = 5;

    // name: "DSD line" or "Pager line"; port: the port text to (re)open, read at every try.
    LineWatch(QString name, SerialLine& line, const Clock& clock, std::function<QString()> port);

    // Called with every change of state, with the new state text.
    void setOnChange(std::function<void(const QString& state)> onChange) {
        m_onChange = std::move(onChange);
    }

    // The outcome of the first open, which shows its own message when it fails.
    void started(bool opened);
    // The line closed itself after an error.
    void failed(const QString& why);
    // Once a second: a closed line is tried again when its retry is due. True when open.
    bool poll();

    // Whether the device on the open line answers (a transmitter that acknowledges each page).
    void setAnswering(bool answering);

    bool isOpen() const { return m_open; }
    // When the line went down; invalid while open or before its first try.
    QDateTime downSince() const { return m_downSince; }
    // "DSD line: open", "DSD line: not connected since 14:02:11",
    // "Pager line: open, the transmitter does not answer since 14:02:11".
    QString stateText() const;

private:
    void setState(bool open, const QString& why = QString());

    QString m_name;
    SerialLine& m_line;
    const Clock& m_clock;
    std::function<QString()> m_port;
    std::function<void(const QString&)> m_onChange;
    bool m_started = false;
    bool m_open = false;
    // Wall time, for people to read.
    QDateTime m_downSince;
    // The retries are paced on elapsed time.
    std::optional<qint64> m_lastTryMs;
    // Wall time, for people to read.
    QDateTime m_silentSince;
};
