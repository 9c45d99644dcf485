#pragma once

#include <QString>
#include <QStringList>

#include <deque>

// The page FIFO: complete page commands waiting for the pager unit. A new call must never wait
// behind the repeat pages of older ones, so the commands are kept in three classes that go out in
// order (first pages, then cancellations, then repeats), oldest first within each class.
class clsQueue {
public:
    // First pages of calls, custom pages and pager-unit macros; then the cancellation pages;
    // then the repeat pages.
    enum class Kind { First, Cancellation, Repeat };

    // One command and what it belongs to. callId 0 belongs to no call (a macro, a cancellation).
    struct Entry {
        QString command;
        Kind kind = Kind::First;
        qint64 callId = 0;
        QString capCode;
    };

    // Past this many commands the oldest repeat page is dropped; first pages and cancellations
    // are never dropped.
    static constexpr int Capacity = 1000;

    // Appends the command at the end of its class. False when the command is a repeat page that
    // was dropped at once because the FIFO is full and holds no older repeat page; when an older
    // one was dropped instead, droppedRepeat holds it.
    bool Push(const Entry& entry, QString* droppedRepeat = nullptr);
    // A command of the first class that belongs to no call.
    void Push(const QString& text) { Push(Entry{text, Kind::First, 0, {}}); }
    // The next command to go out, taken out; the empty text when there is none.
    QString Pop();
    // The next command to go out, left in place; the empty text when there is none.
    QString Front() const;
    qint32 Count() const;
    // True while a first or repeat page of the call to that cap code waits.
    bool HasWaiting(qint64 callId, const QString& capCode) const;
    // Takes the call's first and repeat pages out; returns how many.
    int Withdraw(qint64 callId);
    // Every entry in the order it will go out, each followed by a comma (the queue view splits
    // it at the commas).
    QString pokeQueue() const;

private:
    std::deque<Entry>& lane(Kind kind) { return m_lanes[static_cast<int>(kind)]; }
    // The index of the lane the next command comes from; -1 when every lane is empty.
    int nextLane() const;

    std::deque<Entry> m_lanes[3];
};
