#pragma once

#include <QString>

struct ReportDocument;

// Writes a laid-out report to a file of one format. A failure throws ReportExportError.
class ReportExporter {
public:
    virtual ~ReportExporter() = default;
    virtual void write(const ReportDocument& document, const QString& path) const = 0;
};
