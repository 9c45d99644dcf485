#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

// Compares a typed viewing password with its stored hash in a worker: the key derivation takes
// about a second, which the engine's thread must never wait for. Only a few checks wait at a
// time; more are turned away, so a flood of logins cannot queue work without end.
class PasswordCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxWaiting = 4;

    explicit PasswordCheck(QObject* parent = nullptr);
    ~PasswordCheck() override;

    // False, and nothing started, while MaxWaiting checks wait. done runs on this object's thread.
    bool start(const QString& stored, const QString& typed, std::function<void(bool)> done);

private:
    QThreadPool m_pool;
    int m_waiting = 0;
};
