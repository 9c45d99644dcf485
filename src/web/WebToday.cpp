#include "WebToday.h"

#include "ResponseCallsReader.h"

std::vector<std::pair<QDate, ResponseFigures>> WebToday::Figures::days() const {
    std::vector<std::pair<QDate, ResponseFigures>> days;
    if (!sevenDays.from.isValid())
        return days;
    for (int i = 0; i < 7; ++i) {
        const QDate day = sevenDays.from.date().addDays(i);
        days.emplace_back(day, sevenDays.byWeekday[size_t(day.dayOfWeek() - 1)]);
    }
    return days;
}

WebToday::WebToday(QString databasePath, std::function<QDateTime()> wallTime, ElapsedSource elapsed,
                   QObject* parent)
    : QObject(parent), m_databasePath(std::move(databasePath)), m_wallTime(std::move(wallTime)),
      m_elapsed(std::move(elapsed)) {
    connect(&m_worker, &ReportWorker::finished, this, &WebToday::readingEnded);
}

void WebToday::fetch(Done done) {
    if (m_figures && m_elapsed() - m_readAtMs < KeepMs) {
        done(*m_figures);
        return;
    }
    m_waiting.push_back(std::move(done));
    if (!m_reading)
        read();
}

void WebToday::read() {
    const QDateTime now = m_wallTime();
    const ActivityPeriod sevenDays{QDateTime(now.date().addDays(-6), QTime(0, 0)), now, {}};
    const QDateTime midnight(now.date(), QTime(0, 0));
    m_reading = std::make_shared<Figures>();
    m_worker.start(m_databasePath, [figures = m_reading, sevenDays,
                                    midnight](const QSqlDatabase& db) {
        const qint64 target = ResponseCallsReader::targetSeconds(db);
        // One reading serves both: the seven days hold today.
        const std::optional<std::vector<ResponseCall>> calls =
            ResponseCallsReader::read(db, sevenDays, target, ReportWorker::keepGoing);
        ReportWorker::checkpoint();
        figures->sevenDays = ResponseTimes::compute(*calls, sevenDays.from, sevenDays.to, target);
        figures->today = ResponseTimes::compute(*calls, midnight, sevenDays.to, target);
    });
}

void WebToday::readingEnded() {
    Figures figures = std::move(*m_reading);
    m_reading.reset();
    figures.reading = ++m_readings;
    if (m_worker.succeeded()) {
        m_figures = figures;
        m_readAtMs = m_elapsed();
    } else {
        figures.error = m_worker.failure().isEmpty()
                            ? QStringLiteral("The response times could not be read.")
                            : m_worker.failure();
    }
    const std::vector<Done> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (const Done& done : waiting)
        done(figures);
}
