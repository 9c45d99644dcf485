#pragma once

#include "ActivityPeriod.h"
#include "ReportWorker.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class ReportLayout;

// Makes a report of the Reports menu for a browser to download, off the engine's thread: a
// report worker opens its own read-only connection to the database file (WAL lets it read while
// the engine writes), lays the report out and exports it with the windows' own code, and the
// file's bytes come back on this object's thread. One report is made at a time.
class ReportDownload : public QObject {
    Q_OBJECT
public:
    // The largest file handed to a browser: a longer report asks for a shorter period.
    static constexpr qint64 MaxFileBytes = 128LL * 1024 * 1024;

    enum class Report { ActivityOverview, ResponseTimes, CallPoints, CallPointsWithoutGroup };

    struct Request {
        Report report = Report::ActivityOverview;
        // The calls of the activity overview and the response times; the lists have none.
        ActivityPeriod period;
        // "pdf", "rtf", "txt", "xls", "htm" or "tif".
        QString ending;
    };

    struct Result {
        bool made = false;
        QByteArray bytes;
        // Why it could not be made, in words for the person who asked.
        QString error;
    };

    explicit ReportDownload(QString databasePath, QObject* parent = nullptr);

    // False, and nothing started, while another report is being made. done runs on this
    // object's thread.
    bool start(const Request& request, std::function<void(const Result&)> done);

    // The report's file, made on the worker's connection; throws what the report's reading and
    // export throw.
    static QByteArray make(const QSqlDatabase& db, const Request& request);

private:
    void ended();

    QString m_databasePath;
    ReportWorker m_worker;
    // Filled by the worker; read here once it has finished.
    std::shared_ptr<QByteArray> m_bytes;
    // Set while a report is being made.
    std::function<void(const Result&)> m_done;
};
