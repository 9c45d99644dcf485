#include "PasswordCheck.h"

#include "AdministratorPassword.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

PasswordCheck::PasswordCheck(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(1);
}

PasswordCheck::~PasswordCheck() {
    m_pool.clear();
    m_pool.waitForDone();
}

bool PasswordCheck::start(const QString& stored, const QString& typed,
                          std::function<void(bool)> done) {
    if (m_waiting >= MaxWaiting)
        return false;
    ++m_waiting;
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, done] {
        --m_waiting;
        done(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, &AdministratorPassword::matches, stored, typed));
    return true;
}
