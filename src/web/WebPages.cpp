#include "WebPages.h"

#include "WebSnapshot.h"

namespace {

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

QByteArray frame(const QString& title, const QString& current, const QString& main,
                 const QString& script, bool withLogout) {
    QString nav;
    if (!current.isEmpty()) {
        const std::pair<const char*, const char*> links[] = {{"/live", "Live"},
                                                             {"/reports", "Reports"}};
        nav = "<nav>";
        for (const auto& [path, name] : links) {
            const QString selected = current == name ? " aria-current=\"page\"" : "";
            nav += QStringLiteral("<a href=\"%1\"%2>%3</a>").arg(path, selected, name);
        }
        if (withLogout)
            nav += "<form method=\"post\" action=\"/logout\"><button type=\"submit\">Log "
                   "out</button></form>";
        nav += "</nav>";
    }
    QString html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                   "<title>Velmora - " +
                   esc(title) +
                   "</title><link rel=\"stylesheet\" href=\"/static/velmora.css\"></head>"
                   "<body><header><h1>Velmora</h1>" +
                   nav + "</header><main>" + main + "</main>";
    if (!script.isEmpty())
        html += "<script src=\"/static/" + script + "\"></script>";
    html += "</body></html>\n";
    return html.toUtf8();
}

QString lineState(const WebSnapshot::Line& line) {
    return QStringLiteral("<li class=\"%1\">%2</li>")
        .arg(line.open ? "up" : "down", esc(line.state));
}

QString card(const WebSnapshot::Call& call) {
    QString html = QStringLiteral("<article class=\"call%1\">").arg(call.closed ? " closed" : "");
    html += "<h2>" + esc(call.message) + "</h2>";
    // One line per group paged or escalated to, as on the tile.
    QString groups = call.subMessage;
    groups.replace("\r\n", "\n").replace('\r', '\n');
    html += "<p class=\"groups\">" + esc(groups).replace('\n', "<br>") + "</p>";
    if (!call.lastPaged.isEmpty())
        html += "<p class=\"paged\">" + esc(call.lastPaged) + "</p>";
    html += "<p class=\"running\">" + esc(call.runningTime) + "</p></article>";
    return html;
}

} // namespace

namespace WebPages {

QByteArray liveCards(const WebSnapshot& snapshot) {
    QString html;
    if (snapshot.alarm.raised)
        html +=
            QStringLiteral("<p class=\"alarm%1\" role=\"alert\">%2</p>")
                .arg(snapshot.alarm.acknowledged ? " acknowledged" : "", esc(snapshot.alarm.text));
    html += "<ul class=\"states\">" + lineState(snapshot.dsdLine) + lineState(snapshot.pagerLine) +
            lineState({snapshot.callLogWritten, snapshot.callLogState}) + "</ul>";
    html += "<section class=\"calls\">";
    for (const WebSnapshot::Call& call : snapshot.calls)
        html += card(call);
    if (snapshot.calls.empty())
        html += "<p class=\"none\">No active calls</p>";
    html += "</section><p class=\"taken\">As of " +
            esc(snapshot.taken.toString(QStringLiteral("HH:mm:ss"))) + "</p>";
    return html.toUtf8();
}

QByteArray live(const WebSnapshot& snapshot, bool withLogout) {
    const QString main = "<div id=\"live\" data-source=\"/live/cards\">" +
                         QString::fromUtf8(liveCards(snapshot)) +
                         "</div><p id=\"lost\" class=\"lost\" hidden>The connection to Velmora "
                         "is lost: what you see may be out of date.</p>";
    return frame("Live", "Live", main, "live.js", withLogout);
}

QByteArray login(const QString& message) {
    QString main = "<form class=\"login\" method=\"post\" action=\"/login\">"
                   "<label for=\"password\">Viewing password</label>"
                   "<input type=\"password\" id=\"password\" name=\"password\" "
                   "autocomplete=\"current-password\" autofocus required>"
                   "<button type=\"submit\" id=\"login\">Log in</button>";
    if (!message.isEmpty())
        main += "<p class=\"error\" role=\"alert\">" + esc(message) + "</p>";
    main += "</form>";
    return frame("Log in", QString(), main, QString(), false);
}

QByteArray reports(const QString& message, bool withLogout) {
    QString main = "<form class=\"report\" method=\"get\" action=\"/reports/download\">"
                   "<label for=\"report\">Report</label><select id=\"report\" name=\"report\">"
                   "<option value=\"activity\">Page Activity</option>"
                   "<option value=\"response\">Response Times</option>"
                   "<option value=\"callpoints\">List of Call Points</option>"
                   "<option value=\"callpoints-without-group\">Call Points in no pager "
                   "group</option></select>"
                   "<label for=\"from\">From</label>"
                   "<input type=\"datetime-local\" step=\"1\" id=\"from\" name=\"from\" required>"
                   "<label for=\"to\">To</label>"
                   "<input type=\"datetime-local\" step=\"1\" id=\"to\" name=\"to\" required>"
                   "<label for=\"callpoints\">Call points (all when empty)</label>"
                   "<input type=\"text\" id=\"callpoints\" name=\"callpoints\" "
                   "placeholder=\"1,3,15\">"
                   "<label for=\"format\">Format</label><select id=\"format\" name=\"format\">"
                   "<option value=\"pdf\">Adobe Acrobat (.pdf)</option>"
                   "<option value=\"rtf\">Rich Text (.rtf)</option>"
                   "<option value=\"txt\">Text (.txt)</option>"
                   "<option value=\"xls\">Excel (.xls)</option>"
                   "<option value=\"htm\">HTML (.htm)</option>"
                   "<option value=\"tif\">TIFF (.tif)</option></select>"
                   "<button type=\"submit\" id=\"download\">Download</button>"
                   "<p class=\"hint\">The lists of call points cover every call point now, "
                   "whatever the period.</p>";
    if (!message.isEmpty())
        main += "<p class=\"error\" role=\"alert\">" + esc(message) + "</p>";
    main += "</form>";
    return frame("Reports", "Reports", main, "reports.js", withLogout);
}

} // namespace WebPages
