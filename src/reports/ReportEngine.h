#pragma once

#include "ReportDocument.h"

#include <QDateTime>

#include <optional>

class ReportData;
class ReportLayout;

// Lays a report out: runs its sections over the rows and flows them onto A4 pages, each page
// with the page header (and the current group's header) at the top and the page footer at the
// bottom.
class ReportEngine {
public:
    static constexpr double MarginMm = 12;

    // printed is the time the page footers give as the time of printing.
    static ReportDocument run(const ReportLayout& layout, const ReportData& data,
                              const QDateTime& printed);

private:
    ReportEngine(const ReportLayout& layout, const QDateTime& printed, ReportDocument& document);

    void flow(ReportBand band, double keepWithNext);
    void place(const ReportBand& band, double top, ReportPage& page) const;
    void startPage();
    void finishPage();

    const ReportLayout& m_layout;
    QDateTime m_printed;
    ReportDocument& m_document;
    ReportBand m_pageHeader;
    // The header of the group being printed, repeated at the top of a page it runs onto.
    std::optional<ReportBand> m_groupHeader;
    double m_footerHeight = 0;
    double m_cursor = 0;
    // Where a page's own rows begin: a band that does not fit there is placed anyway.
    double m_contentTop = 0;
    bool m_pageOpen = false;
};
