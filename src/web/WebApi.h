#pragma once

#include "WebToday.h"

#include <QByteArray>

struct WebSnapshot;

// The JSON of the snapshot for corridor displays and building systems, and the metrics in the
// Prometheus text format for a care group's monitoring.
namespace WebApi {

// {"taken": ..., "calls": [{"callPoint", "message", "groups", "lastPaged", "runningTime",
// "closed"}], "alarm": {"raised", "text", "reason", "since", "acknowledged"}}
QByteArray calls(const WebSnapshot& snapshot);
// {"taken": ..., "dsdLine": {"open", "state"}, "pagerLine": {...}, "callLog": {"written",
// "state"}}
QByteArray lines(const WebSnapshot& snapshot);
QByteArray metrics(const WebSnapshot& snapshot);
// {"taken", "targetSeconds", "today": {figures, "from", "to", "byHour", "overTargetCalls"},
// "sevenDays": {the same, "byDay"}}, or {"error"} when the figures could not be read.
QByteArray today(const WebToday::Figures& today);

} // namespace WebApi
