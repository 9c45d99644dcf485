#include "frmActiveReportsExport.h"

#include "ReportFileExport.h"
#include "ReportProgress.h"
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
    ReportProgress progress(m_parent, Title, "Saving the report...");
    if (!progress.run([&] { ReportFileExport::write(*exporter, report, fileName); })) {
        if (!progress.failure().isEmpty())
            m_prompt.message(Title, "Your report could not be saved. " + progress.failure(),
                             UserPrompt::Icon::Critical);
        return;
    }
    m_prompt.message(Title, "Your report has been saved to " + fileName.trimmed(),
                     UserPrompt::Icon::Information);
}
