#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

// Turns SIGINT and SIGTERM into a call on the event loop, so the simulator ends through its
// normal path and removes its links.
class TerminationWatch : public QObject {
public:
    explicit TerminationWatch(std::function<void()> onSignal);
    ~TerminationWatch() override;

    bool isValid() const { return m_notifier != nullptr; }

private:
    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
