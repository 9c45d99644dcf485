#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// One serial line as the paging engine sees it: opened by the remembered port text, read and
// written as raw bytes. A line that dies while open (an adapter pulled out, the far side of a
// pseudo-terminal gone) closes itself and says so through the failure callback, so the owner can
// log it and decide whether to reopen.
class SerialLine {
public:
    using FailureHandler = std::function<void(const QString& why)>;

    // The character frame a transmitter expects; the default is the pager unit's own 8N1.
    struct Framing {
        enum class Parity { None, Even, Odd };
        int dataBits = 8;
        Parity parity = Parity::None;
        bool operator==(const Framing&) const = default;
    };

    virtual ~SerialLine() = default;

    // Closes the line first when it is open. False when the port cannot be opened; errorString()
    // and errorNumber() then tell why.
    virtual bool open(const QString& port) = 0;
    virtual bool isOpen() const = 0;
    // Everything received since the last read; empty when the line is closed.
    virtual QByteArray readAll() = 0;
    // False when the line is not open or the bytes could not be handed to the port.
    virtual bool write(const QByteArray& data) = 0;
    virtual void close() = 0;
    // Takes effect at the next open(). A line without a character frame of its own (an
    // in-memory one) ignores it.
    virtual void setFraming(const Framing&) {}
    virtual QString errorString() const = 0;
    virtual int errorNumber() const = 0;

    void setOnFailure(FailureHandler handler) { m_onFailure = std::move(handler); }

protected:
    void reportFailure(const QString& why) const {
        if (m_onFailure)
            m_onFailure(why);
    }

private:
    FailureHandler m_onFailure;
};
