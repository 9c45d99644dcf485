#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class CallLength;
class ReportRecord;

// How the reports write numbers, dates and times. The names of days and months are English,
// whatever the machine's language, so a filed report reads the same on every workstation.
namespace ReportFormat {

// "#,##0": 1,234.
QString pageNumber(int page);
// "dd MMM yyyy | hh:mm:ss" (24-hour clock).
QString printed(const QDateTime& now);
// A FormattedCallStart ("dd/MM/yyyy") as "dddd, d MMMM yyyy"; the text itself when unreadable.
QString dayHeading(const QString& formattedCallStart);
// A call line's point: CallPointCode + " - " + CallPoint.
QString callPoint(const ReportRecord& call);
// A call line's times: start and end as "hh:mm:ss AP", the end with its weekday and date when it
// falls on another day; an open call shows its start twice.
QString callTimes(const ReportRecord& call);
// A call line's length as "m:ss", empty while the call is open.
QString callLength(const ReportRecord& call, const CallLength& lengths);
// When a page row's command left for the pager unit ("hh:mm:ss AP", with its date when that is
// not the call's day); "Not sent: " and the reason for a page that never left; "Waiting" for
// one still waiting. An older row has only the time it was logged.
QString pageSent(const ReportRecord& page);

} // namespace ReportFormat
