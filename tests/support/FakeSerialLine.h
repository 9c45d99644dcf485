#pragma once

#include "SerialLine.h"

#include <QByteArrayList>
#include <QStringList>
#include <utility>

// An in-memory serial line: the test feeds what the far side sends, reads back every write, and
// can make opening or writing fail or drop the line as a pulled-out adapter would.
class FakeSerialLine : public SerialLine {
public:
    bool open(const QString& port) override {
        openedPorts << port;
        m_open = !failOpen;
        m_error = failOpen ? QStringLiteral("No such file or directory") : QString();
        m_errorNumber = failOpen ? failureErrorNumber : 0;
        return m_open;
    }
    bool isOpen() const override { return m_open; }
    QByteArray readAll() override {
        if (!m_open)
            return {};
        return std::exchange(m_incoming, {});
    }
    bool write(const QByteArray& data) override {
        if (!m_open || failWrites)
            return false;
        writes << data;
        return true;
    }
    void close() override { m_open = false; }
    void setFraming(const Framing& value) override { framing = value; }
    QString errorString() const override { return m_error; }
    int errorNumber() const override { return m_errorNumber; }

    // Bytes the far side sends; they wait until the next readAll().
    void feed(const QByteArray& data) { m_incoming += data; }
    // The line dies while open: it closes itself and reports why.
    void drop(const QString& why) {
        m_open = false;
        m_error = why;
        m_errorNumber = failureErrorNumber;
        reportFailure(why);
    }
    QByteArray written() const { return writes.join(); }

    bool failOpen = false;
    // The number that a failed open or a dropped line reports.
    int failureErrorNumber = 1;
    bool failWrites = false;
    QStringList openedPorts;
    QByteArrayList writes;
    Framing framing;

private:
    bool m_open = false;
    QByteArray m_incoming;
    QString m_error;
    int m_errorNumber = 0;
};
