#include "ReportPreview.h"

#include "DialogUserPrompt.h"
#include "ReportExportError.h"
#include "ReportPagePainter.h"
#include "ReportProgress.h"
#include "frmActiveReportsExport.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QToolBar>

namespace {
constexpr double ScreenDotsPerInch = 96;
const int ZoomSteps[] = {50, 75, 100, 125, 150, 200};
} // namespace

ReportPreview::ReportPreview(ReportDocument document, UserPrompt* prompt, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_document(std::move(document)), m_prompt(prompt) {
    if (!m_prompt) {
        m_ownPrompt = std::make_unique<DialogUserPrompt>(this);
        m_prompt = m_ownPrompt.get();
    }
    setObjectName("ReportPreview");
    setWindowTitle(m_document.caption);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("scrPages");
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel(scroll);
    m_pageView->setObjectName("picPage");
    m_pageView->setMouseTracking(true);
    m_pageView->installEventFilter(this);
    scroll->setWidget(m_pageView);
    setCentralWidget(scroll);
    buildToolbar();
    resize(900, 1000);
    redraw();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildToolbar() {
    QToolBar* bar = addToolBar("Report");
    bar->setObjectName("tbrPreview");
    bar->setMovable(false);
    const auto tool = [&](const QString& name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_print = tool("toolPrint", "Print...", [this] { print(); });
    bar->addSeparator();
    tool("toolFirstPage", "|<", [this] { showPage(0); });
    tool("toolPreviousPage", "<", [this] { showPage(m_page - 1); });
    m_pageNumber = new QLabel(bar);
    m_pageNumber->setObjectName("lblPageNumber");
    m_pageNumber->setMargin(6);
    bar->addWidget(m_pageNumber);
    tool("toolNextPage", ">", [this] { showPage(m_page + 1); });
    tool("toolLastPage", ">|", [this] { showPage(static_cast<int>(m_document.pages.size()) - 1); });
    bar->addSeparator();
    m_zoom = new QComboBox(bar);
    m_zoom->setObjectName("cboZoom");
    for (const int percent : ZoomSteps)
        m_zoom->addItem(QString::number(percent) + "%", percent);
    m_zoom->setCurrentIndex(m_zoom->findData(m_zoomPercent));
    connect(m_zoom, &QComboBox::activated, this,
            [this](int index) { setZoomPercent(m_zoom->itemData(index).toInt()); });
    bar->addWidget(m_zoom);
    bar->addSeparator();
    m_export = tool("toolExport", "Export...", [this] { exportReport(); });
}

void ReportPreview::setComplete(bool complete) {
    m_complete = complete;
    m_print->setEnabled(complete);
    m_export->setEnabled(complete);
}

void ReportPreview::addPage(const ReportPage& page) {
    setComplete(false);
    m_document.pages.push_back(page);
    if (m_document.pages.size() == 1)
        redraw();
    else
        showPageNumber();
}

void ReportPreview::finish(ReportDocument document) {
    m_document = std::move(document);
    setWindowTitle(m_document.caption);
    setComplete(true);
    showPage(m_page);
}

template <class Work> void ReportPreview::whileBusy(Work work) {
    if (!m_complete || m_busy)
        return;
    m_busy = true;
    work();
    m_busy = false;
    if (m_closeWhenDone)
        close();
}

void ReportPreview::closeEvent(QCloseEvent* event) {
    // The work draws this window's pages: the window goes when the work has ended (its box, shown
    // after half a second, has Cancel).
    if (m_busy) {
        m_closeWhenDone = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void ReportPreview::showPage(int index) {
    const int last = static_cast<int>(m_document.pages.size()) - 1;
    m_page = qBound(0, index, qMax(0, last));
    redraw();
}

void ReportPreview::setZoomPercent(int percent) {
    m_zoomPercent = qBound(25, percent, 400);
    redraw();
}

void ReportPreview::exportReport() {
    whileBusy([this] { frmActiveReportsExport(*m_prompt, this).Export(m_document); });
}

void ReportPreview::print() {
    whileBusy([this] { printPages(); });
}

void ReportPreview::printPages() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(m_document.title);
    printer.setFromTo(1, static_cast<int>(m_document.pages.size()));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last =
        printer.toPage() > 0 ? printer.toPage() - 1 : static_cast<int>(m_document.pages.size()) - 1;
    // Drawn for the printer off the engine's thread: a long report must not stop the paging.
    ReportProgress progress(this, m_document.caption, "Printing the report...");
    const bool printed = progress.run([&] {
        QPainter painter;
        if (!painter.begin(&printer))
            throw ReportExportError("The report could not be sent to the printer.");
        for (int i = first; i <= last && i < static_cast<int>(m_document.pages.size()); ++i) {
            ReportWorker::checkpoint();
            if (i > first)
                printer.newPage();
            ReportPagePainter::paint(painter, m_document.pages[i], printer.resolution());
        }
        painter.end();
    });
    if (!printed && !progress.failure().isEmpty())
        m_prompt->message(m_document.caption, progress.failure(), UserPrompt::Icon::Exclamation);
}

double ReportPreview::dotsPerInch() const {
    return ScreenDotsPerInch * m_zoomPercent / 100.0;
}

void ReportPreview::showPageNumber() {
    const int count = static_cast<int>(m_document.pages.size());
    // While the layout runs the count still grows.
    m_pageNumber->setText(QString("Page %1 of %2%3")
                              .arg(count == 0 ? 0 : m_page + 1)
                              .arg(count)
                              .arg(m_complete ? "" : "..."));
}

void ReportPreview::redraw() {
    showPageNumber();
    if (m_document.pages.empty())
        return;
    const QImage image = ReportPagePainter::render(m_document, m_page, dotsPerInch());
    m_pageView->setPixmap(QPixmap::fromImage(image));
    m_pageView->resize(image.size());
}

qint32 ReportPreview::linkAt(const QPoint& pixel) const {
    if (m_document.pages.empty())
        return 0;
    const double dotsPerMm = dotsPerInch() / 25.4;
    return m_document.pages[m_page].linkAt(QPointF(pixel.x() / dotsPerMm, pixel.y() / dotsPerMm));
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pageView) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const bool overLink = m_linkHandler && linkAt(mouse->position().toPoint()) != 0;
            m_pageView->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const qint32 link = linkAt(mouse->position().toPoint());
            if (link != 0 && m_linkHandler && mouse->button() == Qt::LeftButton)
                m_linkHandler(link);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
