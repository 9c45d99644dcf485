#include "HtmlReportExporter.h"

#include "ReportChartSvg.h"
#include "ReportDocument.h"
#include "ReportExportError.h"
#include "ReportLines.h"

#include <QFile>
#include <QTextStream>

namespace {

const char* const Style = "body{font-family:'DejaVu Sans',Arial,sans-serif;margin:2em;color:#000}"
                          ".report{width:186mm}"
                          ".line{position:relative;height:1.5em}"
                          ".line span{position:absolute;top:0;white-space:nowrap;overflow:hidden;"
                          "text-overflow:ellipsis}"
                          ".rule-above{border-top:1px solid #606060}"
                          ".rule-below{border-bottom:1px solid #606060}"
                          ".chart{margin:0.5em 0;font-family:'DejaVu Sans',Arial,sans-serif}";

QString mm(double value) {
    return QString::number(value, 'f', 1) + "mm";
}

QString fieldHtml(const ReportField& field) {
    QString style = "left:" + mm(field.x) + ";width:" + mm(field.width) +
                    ";font-size:" + QString::number(field.pointSize) + "pt";
    if (field.bold)
        style += ";font-weight:bold";
    if (field.color != QColor(Qt::black))
        style += ";color:" + field.color.name();
    if (field.alignment & Qt::AlignRight)
        style += ";text-align:right";
    else if (field.alignment & Qt::AlignHCenter)
        style += ";text-align:center";
    return "<span style=\"" + style + "\">" + field.text.toHtmlEscaped() + "</span>";
}

} // namespace

void HtmlReportExporter::write(const ReportDocument& document, const QString& path) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ReportExportError("The HTML file could not be created: " + file.errorString());
    QTextStream out(&file);
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>"
        << document.title.toHtmlEscaped() << "</title>\n<style>" << Style
        << "</style>\n</head>\n<body>\n<main class=\"report\">\n";
    for (const ReportBand& band : document.bands) {
        const std::vector<ReportLine> lines = ReportLines(band);
        for (size_t i = 0; i < lines.size(); ++i) {
            QStringList classes{"line"};
            if (band.ruleAbove && i == 0)
                classes << "rule-above";
            if (band.ruleBelow && i + 1 == lines.size())
                classes << "rule-below";
            out << "<div class=\"" << classes.join(' ') << "\"";
            if (band.background.isValid())
                out << " style=\"background:" << band.background.name() << "\"";
            out << ">";
            for (const ReportField* field : lines[i])
                out << fieldHtml(*field);
            out << "</div>\n";
        }
        if (band.chart)
            out << "<div class=\"chart\">" << ReportChartSvg::draw(*band.chart) << "</div>\n";
    }
    out << "</main>\n</body>\n</html>\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush())
        throw ReportExportError("The HTML file could not be written: " + file.errorString());
}
