#include "ReportEngine.h"

#include "ReportData.h"
#include "ReportLayout.h"
#include "ReportWorker.h"

namespace {
constexpr double RuleWidthMm = 0.3;
}

ReportDocument ReportEngine::run(const ReportLayout& layout, const ReportData& data,
                                 const QDateTime& printed) {
    ReportDocument document;
    document.caption = layout.caption();
    document.title = layout.title();
    ReportEngine engine(layout, printed, document);

    if (!engine.m_pageHeader.fields.empty())
        document.bands.push_back(engine.m_pageHeader);
    std::vector<ReportBand> body = layout.body(data);
    for (size_t i = 0; i < body.size(); ++i) {
        ReportWorker::checkpoint();
        ReportBand& band = body[i];
        const double next = i + 1 < body.size() ? body[i + 1].height : 0;
        if (band.kind == ReportBand::Kind::GroupHeader) {
            // A group header never ends a page on its own.
            engine.m_groupHeader = band;
            engine.flow(std::move(band), next);
        } else if (band.kind == ReportBand::Kind::Section) {
            // Nor does a section's title or chart: it belongs with what follows it.
            engine.m_groupHeader.reset();
            engine.flow(std::move(band), next);
        } else {
            engine.flow(std::move(band), 0);
        }
    }
    engine.m_groupHeader.reset();
    engine.flow(layout.reportFooter(), 0);
    engine.finishPage();
    return document;
}

ReportEngine::ReportEngine(const ReportLayout& layout, const QDateTime& printed,
                           ReportDocument& document)
    : m_layout(layout), m_printed(printed), m_document(document), m_pageHeader(layout.pageHeader()),
      m_footerHeight(layout.pageFooter(1, printed).height) {
    startPage();
}

void ReportEngine::flow(ReportBand band, double keepWithNext) {
    const double bottom = m_document.pageSizeMm.height() - MarginMm - m_footerHeight;
    if (m_cursor + band.height + keepWithNext > bottom && m_cursor > m_contentTop) {
        finishPage();
        startPage();
        // A group that runs onto a new page is headed there again, so every row keeps its day
        // or its call in sight.
        if (band.kind == ReportBand::Kind::Detail && m_groupHeader) {
            place(*m_groupHeader, m_cursor, m_document.pages.back());
            m_cursor += m_groupHeader->height;
        }
    }
    place(band, m_cursor, m_document.pages.back());
    m_cursor += band.height;
    m_document.bands.push_back(std::move(band));
}

void ReportEngine::startPage() {
    m_document.pages.emplace_back();
    m_pageOpen = true;
    m_cursor = MarginMm;
    // The first page opens with the report header; the page header follows it.
    if (m_document.pages.size() == 1) {
        const ReportBand header = m_layout.reportHeader();
        place(header, m_cursor, m_document.pages.back());
        m_cursor += header.height;
        m_document.bands.push_back(header);
        if (!m_pageHeader.fields.empty()) {
            place(m_pageHeader, m_cursor, m_document.pages.back());
            m_cursor += m_pageHeader.height;
        }
    } else if (!m_pageHeader.fields.empty()) {
        place(m_pageHeader, m_cursor, m_document.pages.back());
        m_cursor += m_pageHeader.height;
    }
    m_contentTop = m_cursor;
}

void ReportEngine::finishPage() {
    if (!m_pageOpen)
        return;
    const int number = static_cast<int>(m_document.pages.size());
    ReportBand footer = m_layout.pageFooter(number, m_printed);
    place(footer, m_document.pageSizeMm.height() - MarginMm - footer.height,
          m_document.pages.back());
    // The row-based exports print it where the page ends, so they too say when they were made.
    m_document.bands.push_back(std::move(footer));
    m_pageOpen = false;
    ReportWorker::handOver(m_document.pages.back());
}

void ReportEngine::place(const ReportBand& band, double top, ReportPage& page) const {
    const double width = m_document.pageSizeMm.width() - 2 * MarginMm;
    if (band.background.isValid()) {
        ReportItem fill;
        fill.kind = ReportItem::Kind::Rect;
        fill.rect = QRectF(MarginMm, top, width, band.height);
        fill.background = band.background;
        page.items.push_back(fill);
    }
    for (const ReportField& field : band.fields) {
        if (field.background.isValid()) {
            ReportItem bar;
            bar.kind = ReportItem::Kind::Rect;
            bar.rect = QRectF(MarginMm + field.x, top + field.y, field.width,
                              field.height > 0 ? field.height : band.height - field.y);
            bar.background = field.background;
            page.items.push_back(bar);
        }
        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        item.rect = QRectF(MarginMm + field.x, top + field.y, field.width,
                           field.height > 0 ? field.height : band.height - field.y);
        item.name = field.name;
        item.text = field.text;
        item.color = field.color;
        item.pointSize = field.pointSize;
        item.bold = field.bold;
        item.alignment = field.alignment;
        item.link = field.link;
        page.items.push_back(item);
    }
    if (band.chart) {
        for (ReportItem item : band.chart->items()) {
            item.rect.translate(MarginMm, top);
            page.items.push_back(std::move(item));
        }
    }
    const auto rule = [&](double y) {
        ReportItem line;
        line.kind = ReportItem::Kind::Line;
        line.rect = QRectF(MarginMm, y, width, RuleWidthMm);
        line.color = QColor(0x60, 0x60, 0x60);
        page.items.push_back(line);
    };
    if (band.ruleAbove)
        rule(top);
    if (band.ruleBelow)
        rule(top + band.height - RuleWidthMm);
}
