#pragma once

#include <QtGlobal>

#include <functional>

// Milliseconds on a monotonic clock: what session ages and login limits are measured on, so a
// change of the wall clock neither ends sessions nor lifts a refusal. Tests give their own.
using ElapsedSource = std::function<qint64()>;

ElapsedSource monotonicElapsed();
