#pragma once

#include "ReportWorker.h"

#include <QString>

#include <functional>

class QWidget;

// Runs report work in a ReportWorker and waits for it while the windows and the paging go on:
// past half a second a progress box with Cancel shows over the window that asked for it.
class ReportProgress {
public:
    static constexpr int ShowAfterMs = 500;

    // parent may be null.
    ReportProgress(QWidget* parent, QString title, QString text);

    // True when the work ran to its end; false when it was cancelled, or when it failed and
    // failure() says why.
    bool run(const QString& databaseFile, ReportWorker::Work work);
    // Work that reads no database (a password's key derivation, an export of pages laid out).
    bool run(const std::function<void()>& work);
    QString failure() const { return m_failure; }
    // Called here with each page the work hands over (ReportWorker::handOver) while it runs.
    void onPage(std::function<void(const ReportPage&)> handler) { m_onPage = std::move(handler); }
    // Stops the running work at its next row or page, as Cancel in the box does.
    void cancel();

private:
    std::function<void(const ReportPage&)> m_onPage;
    ReportWorker* m_worker = nullptr;
    QWidget* m_parent;
    QString m_title;
    QString m_text;
    QString m_failure;
};
