#pragma once

#include "ActivityPeriod.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// Makes a report for a browser to download, off the engine's thread: a worker opens its own
// read-only connection to the database file (WAL lets it read while the engine writes), runs the
// query, lays the report out and exports it with the windows' own code, and hands the file's
// bytes back on the engine's thread. One report is made at a time.
class ReportDownload : public QObject {
    Q_OBJECT
public:
    // The largest file handed to a browser: a longer report asks for a shorter period.
    static constexpr qint64 MaxFileBytes = 128LL * 1024 * 1024;

    struct Result {
        bool made = false;
        QByteArray bytes;
        // Why it could not be made, in words for the person who asked.
        QString error;
    };

    explicit ReportDownload(QString databasePath, QObject* parent = nullptr);
    ~ReportDownload() override;

    // ending: "pdf", "rtf", "txt", "xls", "htm" or "tif". False, and nothing started, while
    // another report is being made. done runs on this object's thread.
    bool start(const ActivityPeriod& period, const QString& ending,
               std::function<void(const Result&)> done);

    static Result make(const QString& databasePath, const ActivityPeriod& period,
                       const QString& ending);

private:
    QString m_databasePath;
    QThreadPool m_pool;
    bool m_busy = false;
};
