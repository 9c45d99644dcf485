#include "ElapsedSource.h"

#include <QElapsedTimer>

ElapsedSource monotonicElapsed() {
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.elapsed(); };
}
