#pragma once

#include "ElapsedSource.h"
#include "ReportWorker.h"
#include "ResponseTimes.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The Today page's figures: the response times of the day so far and of the last seven days,
// with the calls over the target, read from the home's own log and worked out by the
// response-times report's own code on a report worker (its own read-only connection, never the
// engine's thread). Figures are kept for half a minute, so fifty browsers cost one reading.
class WebToday : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 KeepMs = 30 * 1000;

    struct Figures {
        ResponseTimeFigures today;
        ResponseTimeFigures sevenDays;
        // Why the figures could not be read, for the person looking; empty when they were.
        QString error;
        // Which reading they come from: each reading has a new number.
        quint64 reading = 0;

        // The seven days oldest first, each with its figures: the seven days hold each day of
        // the week once.
        std::vector<std::pair<QDate, ResponseFigures>> days() const;
    };
    using Done = std::function<void(const Figures&)>;

    // wallTime: the home's clock, which says what "today" is.
    WebToday(QString databasePath, std::function<QDateTime()> wallTime, ElapsedSource elapsed,
             QObject* parent = nullptr);

    // done runs on this object's thread: at once while the last figures are fresh, otherwise
    // when the reading that is running, or one started now, ends.
    void fetch(Done done);

private:
    void read();
    void readingEnded();

    QString m_databasePath;
    std::function<QDateTime()> m_wallTime;
    ElapsedSource m_elapsed;
    ReportWorker m_worker;
    // Filled by the worker; read here once it has finished. Set while a reading runs.
    std::shared_ptr<Figures> m_reading;
    std::optional<Figures> m_figures;
    qint64 m_readAtMs = 0;
    quint64 m_readings = 0;
    std::vector<Done> m_waiting;
};
