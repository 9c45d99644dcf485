#include "ReportWorker.h"

#include "Database.h"
#include "DatabaseError.h"
#include "ReportExportError.h"

#include <QThread>
#include <QUuid>

namespace {

// The cancel flag of the work running on this thread, and the worker that runs it.
thread_local const std::atomic<bool>* currentCancel = nullptr;
thread_local ReportWorker* currentWorker = nullptr;

} // namespace

ReportWorker::ReportWorker(QObject* parent) : QObject(parent) {}

ReportWorker::~ReportWorker() {
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
    }
}

bool ReportWorker::isRunning() const {
    return m_thread && m_thread->isRunning();
}

void ReportWorker::cancel() {
    m_state->cancelRequested = true;
}

void ReportWorker::checkpoint() {
    if (!keepGoing())
        throw ReportCancelled();
}

bool ReportWorker::keepGoing() {
    return !currentCancel || !currentCancel->load();
}

void ReportWorker::handOver(const ReportPage& page) {
    // The worker lives on the thread that started the work: the signal is queued to it.
    if (currentWorker)
        emit currentWorker->pageReady(page);
}

void ReportWorker::start(const QString& databaseFile, Work work) {
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_state = std::make_shared<State>();
    // The destructor waits for the thread, so the worker outlives the work.
    m_thread = QThread::create([this, state = m_state, databaseFile, work = std::move(work)] {
        currentCancel = &state->cancelRequested;
        currentWorker = this;
        const QString connection = "report-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        try {
            QSqlDatabase db;
            if (!databaseFile.isEmpty())
                db = Database::openReadOnly(databaseFile, connection);
            work(db);
            state->succeeded = !state->cancelRequested;
        } catch (const ReportCancelled&) {
        } catch (const DatabaseError& e) {
            state->failure = e.message();
        } catch (const ReportExportError& e) {
            state->failure = e.message();
        } catch (const std::exception& e) {
            state->failure = QString::fromUtf8(e.what());
        }
        state->cancelled = state->cancelRequested && !state->succeeded;
        if (QSqlDatabase::contains(connection)) {
            QSqlDatabase::database(connection, false).close();
            QSqlDatabase::removeDatabase(connection);
        }
        currentCancel = nullptr;
        currentWorker = nullptr;
    });
    m_thread->setObjectName("ReportWorker");
    connect(m_thread, &QThread::finished, this, &ReportWorker::finished);
    m_thread->start(QThread::LowPriority);
}
