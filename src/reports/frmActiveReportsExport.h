#pragma once

class QWidget;
class UserPrompt;
struct ReportDocument;

// The export of a previewed report: asks for a file, refuses names it cannot write, writes the
// file in the format its ending names and says where it went. The file is written off the
// engine's thread, with progress and Cancel over `parent` when it takes a while.
class frmActiveReportsExport {
public:
    explicit frmActiveReportsExport(UserPrompt& prompt, QWidget* parent = nullptr)
        : m_prompt(prompt), m_parent(parent) {}

    void Export(const ReportDocument& report);

private:
    UserPrompt& m_prompt;
    QWidget* m_parent;
};
