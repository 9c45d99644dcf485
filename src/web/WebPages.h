#pragma once

#include "WebToday.h"

#include <QByteArray>
#include <QString>

struct WebSnapshot;

// The HTML of the browser pages. Every text from the home (names, messages, states) is escaped
// here, so a resident named "<script>" is shown as typed and never run. Pages carry no inline
// script or style: their script and style sheet are files of the site.
namespace WebPages {

// The live cards and the lines' and log's states, the part of the Live page that is refreshed.
QByteArray liveCards(const WebSnapshot& snapshot);
QByteArray live(const WebSnapshot& snapshot, bool withLogout);
// The response figures of today and of the last seven days, or why they could not be read.
QByteArray today(const WebToday::Figures& figures, bool withLogout);
// message: why the last try failed, empty on the first visit.
QByteArray login(const QString& message);
// message: why the last report could not be made, empty otherwise.
QByteArray reports(const QString& message, bool withLogout);

} // namespace WebPages
