#include "ReportProgress.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

ReportProgress::ReportProgress(QWidget* parent, QString title, QString text)
    : m_parent(parent), m_title(std::move(title)), m_text(std::move(text)) {}

bool ReportProgress::run(const QString& databaseFile, ReportWorker::Work work) {
    ReportWorker worker;
    QEventLoop wait;
    QObject::connect(&worker, &ReportWorker::finished, &wait, &QEventLoop::quit);
    QPointer<QProgressDialog> progress;
    QTimer showProgress;
    showProgress.setSingleShot(true);
    QObject::connect(&showProgress, &QTimer::timeout, [&] {
        progress = new QProgressDialog(m_text, "Cancel", 0, 0, m_parent);
        progress->setWindowTitle(m_title);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        // The box goes at once; the work stops at its next row or page and then ends the wait.
        QObject::connect(progress, &QProgressDialog::canceled, &worker, &ReportWorker::cancel);
        progress->show();
    });
    if (m_onPage)
        QObject::connect(&worker, &ReportWorker::pageReady, &wait, m_onPage);
    worker.start(databaseFile, std::move(work));
    m_worker = &worker;
    showProgress.start(ShowAfterMs);
    wait.exec();
    m_worker = nullptr;
    showProgress.stop();
    if (progress)
        progress->close();
    m_failure = worker.failure();
    return worker.succeeded();
}

void ReportProgress::cancel() {
    if (m_worker)
        m_worker->cancel();
}

bool ReportProgress::run(const std::function<void()>& work) {
    return run(QString(), [&work](const QSqlDatabase&) { work(); });
}
