#include "CallLength.h"
#include "LondonTime.h"
#include "ReportData.h"
#include "ReportEngine.h"
#include "SeededLog.h"
#include "rptActivityDetail.h"
#include "rptActivityOverview.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

std::optional<qint64> length(const CallLength& lengths, const char* start, const char* end,
                             const QVariant& stored = {}) {
    return lengths.seconds(start, end ? QVariant(end) : QVariant(), stored);
}

QStringList texts(const ReportDocument& document, const QString& name) {
    QStringList found;
    for (const ReportPage& page : document.pages) {
        for (const ReportItem* item : page.named(name))
            found << item->text;
    }
    return found;
}

ReportDocument layOut(const SeededLog& log, const ReportLayout& layout) {
    return ReportEngine::run(layout, *ReportData::fetch(log.db(), layout.query()),
                             QDateTime(QDate(2026, 11, 1), QTime(9, 0)));
}

} // namespace

TEST(CallLength, CallsAcrossBothLondonChangesOf2026KeepTheirTrueLength) {
    const LondonTime london;
    const CallLength lengths;
    // 29 March: 01:00 GMT becomes 02:00 BST. 100 s, which the clock texts make 61:40.
    EXPECT_EQ(length(lengths, "2026-03-29 00:59:30", "2026-03-29 02:01:10"), 100);
    // 25 October: 02:00 BST becomes 01:00 GMT. 100 s, which the clock texts make -58:-20.
    EXPECT_EQ(length(lengths, "2026-10-25 01:59:00", "2026-10-25 01:00:40"), 100);
    // Both ends in the hour that happens twice: the shorter reading.
    EXPECT_EQ(length(lengths, "2026-10-25 01:10:00", "2026-10-25 01:20:00"), 600);
    // An ordinary summer call and one that runs over midnight in winter.
    EXPECT_EQ(length(lengths, "2026-07-01 12:00:00", "2026-07-01 12:03:07"), 187);
    EXPECT_EQ(length(lengths, "2026-01-01 23:59:30", "2026-01-02 00:01:10"), 100);
    EXPECT_EQ(CallLength::minutesSeconds(100), "1:40");
    EXPECT_EQ(CallLength::minutesSeconds(3725), "62:05");
    EXPECT_EQ(CallLength::minutesSeconds(std::nullopt), "");
}

TEST(CallLength, TheStoredElapsedLengthWinsAndNothingIsEverNegative) {
    const LondonTime london;
    const CallLength lengths;
    // The wall clock stepped during the call; the engine measured 95 s.
    EXPECT_EQ(length(lengths, "2026-05-01 10:00:00", "2026-05-01 11:10:00", 95), 95);
    EXPECT_EQ(length(lengths, "2026-10-25 01:59:00", "2026-10-25 01:00:40", 100), 100);
    // An older row whose clock was set back during the call.
    EXPECT_EQ(length(lengths, "2026-05-01 10:00:00", "2026-05-01 09:59:00"), 0);
    // Open: no end, whatever else the row holds.
    EXPECT_EQ(length(lengths, "2026-05-01 10:00:00", nullptr), std::nullopt);
    EXPECT_EQ(length(lengths, "2026-05-01 10:00:00", ""), std::nullopt);
    EXPECT_EQ(length(lengths, "2026-05-01 10:00:00", "not a time"), std::nullopt);
}

TEST(CallLength, TheActivityReportsShowTrueLengthsAcrossTheChanges) {
    const LondonTime london;
    SeededLog log;
    log.database().execute(
        "INSERT INTO CallTransactions (TransID, CallPointCode, CallPoint, CallCode, CallStart, "
        "CallEnd, DurationSeconds) VALUES "
        "(10, '0001', 'Room 1', 'NN', '2026-03-29 00:59:30', '2026-03-29 02:01:10', NULL), "
        "(11, '0003', 'Room 3', 'NN', '2026-10-25 01:59:00', '2026-10-25 01:00:40', NULL), "
        "(12, '0003', 'Room 3', 'NN', '2026-10-25 08:00:00', '2026-10-25 07:00:00', 42)");
    const ReportDocument overview = layOut(
        log, rptActivityOverview(SeededLog::period("2026-03-01 00:00:00", "2026-10-31 00:00:00")));
    EXPECT_THAT(texts(overview, "txtTotalTimeLength"), ElementsAre("0:42", "1:40", "1:40"));
    EXPECT_THAT(texts(layOut(log, rptActivityDetail(11)), "txtTotalTimeLength"),
                ElementsAre("1:40"));
}

TEST(ActivityDetailLayout, EachPageSaysWhenItLeftOrThatItNeverDid) {
    SeededLog log;
    log.database().execute(
        "INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, PagerUser, "
        "DateTimePageSent, PageState, DateTimePageLeft, PageNotSentReason) VALUES "
        "(2, 102, 'Nurses', 'Ben', '2026-01-02 08:15:01', 1, '2026-01-02 08:15:09', NULL), "
        "(2, 103, 'Nurses', 'Cara', '2026-01-02 08:15:01', 2, NULL, "
        "'withdrawn at the cancellation'), "
        "(2, 104, 'Nurses', 'Dev', '2026-01-02 08:18:00', 0, NULL, NULL), "
        "(2, 105, 'Nurses', 'Eve', '2026-01-02 08:17:00', 1, '2026-01-03 00:00:02', NULL)");
    const ReportDocument detail = layOut(log, rptActivityDetail(2));
    // The first row is older: no state, sent when it was logged.
    EXPECT_THAT(texts(detail, "txtPageSent"),
                ElementsAre("08:15:01 AM", "08:15:09 AM", "Not sent: withdrawn at the cancellation",
                            "Waiting", "Sat 03/Jan/2026 12:00:02 AM"));
    EXPECT_EQ(detail.pages[0].named("txtPageSent")[2]->color, QColor(0xB0, 0x00, 0x00));
    EXPECT_EQ(detail.pages[0].named("txtPageSent")[1]->color, QColor(Qt::black));

    // The overview counts only the pages that left: the older row and the two that left.
    const ReportDocument overview = layOut(
        log, rptActivityOverview(SeededLog::period("2026-01-02 08:00:00", "2026-01-02 08:59:59")));
    EXPECT_THAT(texts(overview, "txtPagesSent"), ElementsAre("3"));
    EXPECT_THAT(texts(overview, "lblPagesCaption"), ElementsAre("Pages"));
}
