#pragma once

#include "ReportExporter.h"

#include <QString>

#include <memory>

struct ReportDocument;

// Chooses the exporter from a file name and writes the file safely: to a temporary name beside
// it first, renamed over the chosen name only once complete.
namespace ReportFileExport {

// The save dialog's filter, one entry per format.
extern const char* const Filter;

// The exporter for the name's last four characters (".PDF", ".RTF", ".TXT", ".XLS", ".HTM",
// ".TIF", any case); none when the full name (folders included) holds more than one "." or ends
// otherwise.
std::unique_ptr<ReportExporter> exporterFor(const QString& fileName);

// Writes the report to the file with the exporter; throws ReportExportError on failure, leaving
// any earlier file of that name untouched.
void write(const ReportExporter& exporter, const ReportDocument& document, const QString& fileName);

} // namespace ReportFileExport
