#include "GroupCopyWorker.h"

#include "CentralConnection.h"
#include "Database.h"
#include "DatabaseError.h"

#include <QThread>
#include <QUuid>

namespace {
const char* const HomeUnreadable = "the home's database cannot be read";
}

GroupCopyWorker::GroupCopyWorker(QString homePath, GroupSettings settings, GroupCopyMark mark,
                                 int intervalMs)
    : m_homePath(std::move(homePath)), m_settings(std::move(settings)), m_mark(mark),
      m_timer(this) {
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_homeConnection = "group-home-" + id;
    m_centralConnection = "group-central-" + id;
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &GroupCopyWorker::copyNow);
}

GroupCopyWorker::~GroupCopyWorker() = default;

void GroupCopyWorker::start() {
    m_timer.start();
    copyNow();
}

void GroupCopyWorker::finish() {
    m_timer.stop();
    closeCentral();
    CentralConnection::close(m_homeConnection);
    QThread::currentThread()->quit();
}

void GroupCopyWorker::copyNow() {
    GroupCopyStatus status;
    status.configured = true;
    try {
        if (!QSqlDatabase::database(m_homeConnection, false).isOpen()) {
            QSqlDatabase::removeDatabase(m_homeConnection);
            Database::openReadOnly(m_homePath, m_homeConnection);
        }
    } catch (const DatabaseError&) {
        QSqlDatabase::removeDatabase(m_homeConnection);
        status.cause = HomeUnreadable;
        status.asOf = QDateTime::currentDateTime();
        emit statusFound(status);
        return;
    }
    const QSqlDatabase home = QSqlDatabase::database(m_homeConnection, false);
    try {
        if (!m_copier)
            m_copier.emplace(home, CentralConnection::open(m_settings, m_centralConnection),
                             m_settings, m_mark);
        m_copier->copy([this](const GroupCopyMark& mark) {
            m_mark = mark;
            emit copied(mark);
        });
    } catch (const DatabaseError& e) {
        closeCentral();
        status.cause = CentralConnection::cause(e.message());
    }
    try {
        const GroupCopyStatus backlog = GroupCopier::backlog(home, m_mark);
        status.waitingCalls = backlog.waitingCalls;
        status.waitingSince = backlog.waitingSince;
    } catch (const DatabaseError&) {
        status.cause = HomeUnreadable;
    }
    status.asOf = QDateTime::currentDateTime();
    emit statusFound(status);
}

void GroupCopyWorker::closeCentral() {
    if (m_copier) {
        m_mark = m_copier->mark();
        m_copier.reset();
    }
    CentralConnection::close(m_centralConnection);
}
