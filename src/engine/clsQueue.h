#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <vector>

// The page FIFO: complete page commands waiting for the pager unit. A new call must never wait
// behind the repeat pages of older ones, so the commands are kept in three classes that go out in
// order: first pages, then cancellations, then repeats. Among first pages the one whose call has
// reached the fewest pagers goes first, ties by arrival, so that one carer hears of each new call
// before older calls spread to their other pagers; the other classes go oldest first.
class clsQueue {
public:
    // First pages of calls, custom pages and pager-unit macros; then the cancellation pages;
    // then the repeat pages.
    enum class Kind { First, Cancellation, Repeat };

    // One command and what it belongs to.
    struct Entry {
        QString command;
        Kind kind = Kind::First;
        // The call the page belongs to (for a cancellation: the call it cancels); 0 for none (a
        // macro, a command queued unchanged).
        qint64 callId = 0;
        QString capCode;
        qint32 callPointNumber = 0;
        QString groupName;
        // The page's row of the call log; 0 when it has none.
        qint32 logRowId = 0;
        // How many of its call's pages had left when it was queued; the FIFO counts on from there.
        qint32 reached = 0;
        // Order of arrival, set by Push.
        quint64 arrival = 0;
    };

    struct PushResult {
        // False when the command is a repeat page that was dropped at once because the FIFO is
        // full and holds no older repeat page.
        bool queued = true;
        // The older repeat page dropped to make room.
        std::optional<Entry> dropped;
    };

    // Past this many commands the oldest repeat page is dropped; first pages and cancellations
    // are never dropped.
    static constexpr int Capacity = 1000;

    PushResult Push(const Entry& entry);
    // A command of the first class that belongs to no call.
    void Push(const QString& text);
    // The next command to go out, taken out; nothing when there is none.
    std::optional<Entry> Pop();
    // The next command to go out, left in place; nullptr when there is none.
    const Entry* Front() const;
    qint32 Count() const;
    // True while a first or repeat page of the call to that cap code waits.
    bool HasWaiting(qint64 callId, const QString& capCode) const;
    // Takes the call's first and repeat pages out and returns them.
    std::vector<Entry> Withdraw(qint64 callId);
    // Takes out the cancellations of the call point waiting for that pager: it has just been
    // sent a later call's page from the same call point. Returns how many.
    int DropCancellations(qint32 callPointNumber, const QString& capCode);
    // The database was replaced: the log rows the waiting commands name are rows of the file
    // that went, and the same numbers name other pages in the new one. The commands still go
    // out; their departures are no longer written against a row.
    void ForgetLogRows();
    // Every entry in the order it will go out, each followed by a comma (the queue view splits
    // it at the commas).
    QString pokeQueue() const;

private:
    std::deque<Entry>& lane(Kind kind) { return m_lanes[static_cast<int>(kind)]; }
    const std::deque<Entry>& lane(Kind kind) const { return m_lanes[static_cast<int>(kind)]; }
    // The lane and position of the next command; nothing when every lane is empty.
    std::optional<std::pair<int, size_t>> next() const;

    std::deque<Entry> m_lanes[3];
    quint64 m_arrivals = 0;
};
