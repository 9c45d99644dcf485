#pragma once

#include "ReportPage.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

class QThread;

// Thrown inside report work when whoever waits for it has cancelled it.
class ReportCancelled : public std::runtime_error {
public:
    ReportCancelled() : std::runtime_error("The report was cancelled.") {}
};

// Long report work (queries, layout, preview pages, printing, exports, key derivation) off the
// engine's thread: one run of work on a thread of its own with, when a database file is given,
// its own read-only connection to it. The windows, the browser pages and the tools all go
// through it, so nothing of theirs holds up the scan and the tick. The work gets copies, never
// the engine's objects. finished() arrives on the thread that started the work.
class ReportWorker : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(const QSqlDatabase& db)>;

    explicit ReportWorker(QObject* parent = nullptr);
    // Cancels work still running and waits for it to stop.
    ~ReportWorker() override;

    // Runs the work; databaseFile empty gives it no connection. One run at a time.
    void start(const QString& databaseFile, Work work);
    void cancel();
    bool isRunning() const;
    // After finished(): false when the work was cancelled or threw.
    bool succeeded() const { return m_state->succeeded; }
    bool wasCancelled() const { return m_state->cancelled; }
    // After finished(): why the work failed, for the person who asked for it.
    QString failure() const { return m_state->failure; }

    // Called by the work at the points where it may stop (rows, pages): throws ReportCancelled
    // when the work running on this thread has been cancelled; does nothing outside a worker.
    static void checkpoint();
    // The same as a question: false once cancelled.
    static bool keepGoing();
    // Called by the work for each page as soon as it is laid out: pageReady() carries a copy to
    // the thread that started the work, so that a preview shows the first pages while the rest
    // are still laid out. Does nothing outside a worker.
    static void handOver(const ReportPage& page);

signals:
    void finished();
    // Each page the work handed over, in order and before finished().
    void pageReady(const ReportPage& page);

private:
    struct State {
        std::atomic<bool> cancelRequested{false};
        bool succeeded = false;
        bool cancelled = false;
        QString failure;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
    QThread* m_thread = nullptr;
};
