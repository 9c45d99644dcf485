#pragma once

class UserPrompt;
struct ReportDocument;

// The export of a previewed report: asks for a file, refuses names it cannot write, writes the
// file in the format its ending names and says where it went.
class frmActiveReportsExport {
public:
    explicit frmActiveReportsExport(UserPrompt& prompt) : m_prompt(prompt) {}

    void Export(const ReportDocument& report);

private:
    UserPrompt& m_prompt;
};
