#pragma once

#include "ReportDocument.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class UserPrompt;

// The preview of a laid-out report: pages one at a time, page navigation, zoom, print and the
// "Export..." tool. A click on a linked field (a call line) calls the link handler.
class ReportPreview : public QMainWindow {
    Q_OBJECT
public:
    // Boxes go through the prompt; without one, the preview shows its own.
    ReportPreview(ReportDocument document, UserPrompt* prompt, QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setLinkHandler(std::function<void(qint32)> handler) { m_linkHandler = std::move(handler); }

    const ReportDocument& document() const noexcept { return m_document; }
    int currentPage() const noexcept { return m_page; }
    void showPage(int index);
    void setZoomPercent(int percent);
    void exportReport();
    void print();

    // A page of a report still being laid out: the first is shown at once, the others are
    // counted. Print and Export wait for the whole report, which finish() gives.
    void addPage(const ReportPage& page);
    void finish(ReportDocument document);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void setComplete(bool complete);
    void printPages();
    void showPageNumber();
    // Runs a print or an export of the pages; a close asked for meanwhile waits for its end.
    template <class Work> void whileBusy(Work work);
    void redraw();
    double dotsPerInch() const;
    qint32 linkAt(const QPoint& pixel) const;

    ReportDocument m_document;
    std::unique_ptr<UserPrompt> m_ownPrompt;
    UserPrompt* m_prompt;
    std::function<void(qint32)> m_linkHandler;
    QLabel* m_pageView = nullptr;
    QLabel* m_pageNumber = nullptr;
    QComboBox* m_zoom = nullptr;
    QAction* m_print = nullptr;
    QAction* m_export = nullptr;
    int m_page = 0;
    int m_zoomPercent = 100;
    bool m_complete = true;
    bool m_busy = false;
    bool m_closeWhenDone = false;
};
