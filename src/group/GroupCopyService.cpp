#include "GroupCopyService.h"

#include "DatabaseError.h"
#include "GroupCopyMark.h"
#include "GroupCopyWorker.h"

#include <QThread>

GroupCopyService::GroupCopyService(const QSqlDatabase& home,
                                   std::function<void(const QString&)> debug, int intervalMs)
    : m_home(home), m_debug(std::move(debug)), m_intervalMs(intervalMs) {
    qRegisterMetaType<GroupCopyStatus>();
    qRegisterMetaType<GroupCopyMark>();
}

GroupCopyService::~GroupCopyService() {
    const QPointer<QThread> thread = m_thread;
    retire();
    // At the end of the run the last batch may finish; it is never cut off half-way.
    if (thread)
        thread->wait();
}

void GroupCopyService::reload() {
    GroupSettings settings;
    try {
        settings = GroupSettings::load(m_home);
        if (settings.isConfigured() && settings.homeId.isEmpty())
            settings = GroupSettings::store(m_home, settings);
    } catch (const DatabaseError& e) {
        m_debug("Group: the settings could not be read: " + e.message());
        return;
    }
    configure(settings);
}

void GroupCopyService::configure(const GroupSettings& settings) {
    if (m_running && settings == m_settings)
        return;
    retire();
    m_settings = settings;
    m_running = settings.isConfigured();
    if (!m_running) {
        show(GroupCopyStatus{});
        return;
    }
    if (const QString problem = settings.problem(); !problem.isEmpty()) {
        GroupCopyStatus refused;
        refused.configured = true;
        refused.cause = problem;
        show(refused);
        return;
    }
    GroupCopyMark mark;
    try {
        mark = GroupCopyMark::read(m_home);
    } catch (const DatabaseError& e) {
        m_debug("Group: the copy's mark could not be read: " + e.message());
    }
    m_thread = new QThread;
    m_thread->setObjectName("group copy");
    m_worker = new GroupCopyWorker(m_home.databaseName(), settings, mark, m_intervalMs);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, m_worker, &GroupCopyWorker::start);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
    connect(m_worker, &GroupCopyWorker::copied, this, [this](const GroupCopyMark& mark) {
        if (sender() == m_worker)
            remember(mark);
    });
    connect(m_worker, &GroupCopyWorker::statusFound, this, [this](const GroupCopyStatus& status) {
        if (sender() == m_worker)
            show(status);
    });
    m_thread->start();
}

void GroupCopyService::retire() {
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, &GroupCopyWorker::finish, Qt::QueuedConnection);
    m_worker = nullptr;
    m_thread = nullptr;
    m_running = false;
}

void GroupCopyService::remember(const GroupCopyMark& mark) {
    try {
        mark.write(m_home);
    } catch (const DatabaseError& e) {
        // The central rows are keyed: the next start only sends these rows again.
        m_debug("Group: the copy's mark could not be saved: " + e.message());
    }
}

void GroupCopyService::show(const GroupCopyStatus& status) {
    const bool changed = status.text() != m_status.text();
    m_status = status;
    if (changed) {
        m_debug(status.text());
        emit statusChanged(status);
    }
}
