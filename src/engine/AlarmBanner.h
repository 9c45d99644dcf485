#pragma once

#include <QDateTime>
#include <QString>

// What the red banner across the main window says while a call can reach nobody: a plain copy,
// handed to the windows, the headless host and the browser view alike.
struct AlarmBanner {
    // False while every call reaches someone; the other fields are then empty.
    bool raised = false;
    // "Room 12 is calling and no pager can be reached: the pager line is down since 14:02"
    QString text;
    // The part after the colon: "the pager line is down since 14:02".
    QString reason;
    // When the banner went up, wall time.
    QDateTime since;
    // Someone clicked it: it stays until its cause is gone, but the alarm sound stops.
    bool acknowledged = false;

    bool operator==(const AlarmBanner&) const = default;
};
