#include "frmActiveReportsExport.h"

#include "ReportExportError.h"
#include "ReportFileExport.h"
#include "UserPrompt.h"

namespace {
const char* const Title = "Export Report Message";
}

void frmActiveReportsExport::Export(const ReportDocument& report) {
    const QString fileName = m_prompt.saveFileName("Export", "Export", ReportFileExport::Filter);
    if (fileName.isEmpty())
        return;
    const std::unique_ptr<ReportExporter> exporter = ReportFileExport::exporterFor(fileName);
    if (!exporter) {
        m_prompt.beep();
        m_prompt.message(Title, "Invalid File Name", UserPrompt::Icon::Exclamation);
        return;
    }
    try {
        ReportFileExport::write(*exporter, report, fileName);
    } catch (const ReportExportError& e) {
        m_prompt.message(Title, "Your report could not be saved. " + e.message(),
                         UserPrompt::Icon::Critical);
        return;
    }
    m_prompt.message(Title, "Your report has been saved to " + fileName.trimmed(),
                     UserPrompt::Icon::Information);
}
