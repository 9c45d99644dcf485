#include "EventLoopPause.h"

#include <QEventLoop>
#include <QTimer>

void EventLoopPause::pause(int seconds) {
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
}
