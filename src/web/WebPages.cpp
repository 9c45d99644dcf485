#include "WebPages.h"

#include "CallLength.h"
#include "ReportChartSvg.h"
#include "ReportLayout.h"
#include "WebSnapshot.h"
#include "rptResponseTimes.h"

#include <QLocale>

#include <algorithm>

namespace {

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// The longest list of calls over the target a page shows; the report has them all.
constexpr size_t MaxOverTargetRows = 50;

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

QByteArray frame(const QString& title, const QString& current, const QString& main,
                 const QString& script, bool withLogout, const QString& head = {}) {
    QString nav;
    if (!current.isEmpty()) {
        const std::pair<const char*, const char*> links[] = {
            {"/live", "Live"}, {"/today", "Today"}, {"/reports", "Reports"}};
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
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">" +
                   head + "<title>Velmora - " + esc(title) +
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

QString overTargetText(const ResponseFigures& figures) {
    const std::optional<double> share = figures.overTargetShare();
    if (!share)
        return QStringLiteral("\u2013");
    return QStringLiteral("%1 of %2 (%3%)")
        .arg(figures.overTarget)
        .arg(figures.closed())
        .arg(english().toString(*share * 100, 'f', 1));
}

QString figureTiles(const ResponseFigures& figures, qint64 targetSeconds) {
    struct Tile {
        QString caption;
        QString value;
        bool warns = false;
    };
    const Tile tiles[] = {
        {"Calls", QString::number(figures.calls)},
        {"Still open", QString::number(figures.open)},
        {"Median time to cancel", CallLength::minutesSecondsOrDash(figures.median)},
        {"90th percentile", CallLength::minutesSecondsOrDash(figures.percentile90)},
        {"Longest", CallLength::minutesSecondsOrDash(figures.longest)},
        {"Over the target of " + CallLength::minutesSeconds(targetSeconds), overTargetText(figures),
         figures.overTarget > 0},
        {"Escalated", QString::number(figures.escalated)}};
    QString html = "<dl class=\"figures\">";
    for (const Tile& tile : tiles)
        html += QStringLiteral("<div%1><dt>%2</dt><dd>%3</dd></div>")
                    .arg(tile.warns ? " class=\"over\"" : "", esc(tile.caption), esc(tile.value));
    return html + "</dl>";
}

QString chart(const QString& name, const QString& caption, const QStringList& labels,
              const std::vector<ResponseFigures>& figures, qint64 targetSeconds) {
    ReportChart bars = rptResponseTimes::percentileChart(name, labels, figures, targetSeconds);
    bars.width = ReportLayout::Width;
    bars.height = 44;
    return "<figure class=\"chart\"><figcaption>" + esc(caption) + "</figcaption>" +
           ReportChartSvg::draw(bars) + "</figure>";
}

QString overTargetTable(const std::vector<ResponseCall>& calls, bool withDate) {
    if (calls.empty())
        return "<p class=\"none\">No call took longer than the target.</p>";
    QString html = "<div class=\"scroll\"><table class=\"over-target\"><thead><tr>";
    html += withDate ? "<th>Date</th>" : "";
    html += "<th>Time</th><th>Call point</th><th>Resident</th><th>Time to cancel</th>"
            "<th>Groups paged</th></tr></thead><tbody>";
    for (size_t i = 0; i < std::min(calls.size(), MaxOverTargetRows); ++i) {
        const ResponseCall& call = calls[i];
        html += "<tr>";
        if (withDate)
            html += "<td>" + esc(english().toString(call.date, "ddd d MMM")) + "</td>";
        html += "<td>" + call.time.toString("HH:mm:ss") + "</td><td>" +
                esc(call.callPointCode + " - " + call.callPoint) + "</td><td>" +
                esc(call.resident) + "</td><td>" + CallLength::minutesSecondsOrDash(call.seconds) +
                "</td><td>" + esc(call.groups.join(", ")) + "</td></tr>";
    }
    html += "</tbody></table></div>";
    if (calls.size() > MaxOverTargetRows)
        html += QStringLiteral("<p class=\"none\">And %1 more: the Response Times report lists "
                               "them all.</p>")
                    .arg(calls.size() - MaxOverTargetRows);
    return html;
}

QString residentsCallingMore(const ResponseTimeFigures& figures) {
    if (figures.residentsCallingMore.empty())
        return {};
    QString html = "<h3>Residents calling more</h3><ul class=\"rises\">";
    for (const ResidentCallRise& rise : figures.residentsCallingMore)
        html += QStringLiteral("<li>%1: %2 calls in the last 7 days, %3 in the 28 days before</li>")
                    .arg(esc(rise.resident))
                    .arg(rise.recentCalls)
                    .arg(rise.earlierCalls);
    return html + "</ul>";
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

QByteArray today(const WebToday::Figures& figures, bool withLogout) {
    // A wall screen follows the figures without anyone reloading it.
    const QString refresh = "<meta http-equiv=\"refresh\" content=\"30\">";
    if (!figures.error.isEmpty())
        return frame("Today", "Today",
                     "<p class=\"error\" role=\"alert\">" + esc(figures.error) + "</p>", QString(),
                     withLogout, refresh);
    const ResponseTimeFigures& day = figures.today;
    const ResponseTimeFigures& week = figures.sevenDays;
    QStringList hours;
    for (int hour = 0; hour < 24; ++hour)
        hours << QString::asprintf("%02d", hour);
    QStringList dayLabels;
    std::vector<ResponseFigures> dayFigures;
    for (const auto& [date, dayFigure] : figures.days()) {
        dayLabels << english().toString(date, "ddd d");
        dayFigures.push_back(dayFigure);
    }
    const QString chartCaption =
        "90th percentile time to cancel (minutes); red where it is over the target";
    QString main = "<section class=\"period\"><h2>Today since midnight</h2>";
    main += figureTiles(day.summary, day.targetSeconds);
    main += chart("chtHour", chartCaption + ", by hour", hours,
                  {day.byHour.begin(), day.byHour.end()}, day.targetSeconds);
    main +=
        "<h3>Calls over the target, longest first</h3>" + overTargetTable(day.overTarget, false);
    main += "</section><section class=\"period\"><h2>The last seven days</h2>";
    main += figureTiles(week.summary, week.targetSeconds);
    main += chart("chtDay", chartCaption + ", by day", dayLabels, dayFigures, week.targetSeconds);
    main +=
        "<h3>Calls over the target, longest first</h3>" + overTargetTable(week.overTarget, true);
    main += residentsCallingMore(week);
    main += "</section><p class=\"taken\">Figures of " +
            esc(english().toString(day.to, "d MMM yyyy HH:mm:ss")) +
            ", read again at most every half minute.</p>";
    return frame("Today", "Today", main, QString(), withLogout, refresh);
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
