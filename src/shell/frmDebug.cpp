#include "frmDebug.h"

#include "DebugLog.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

frmDebug::frmDebug(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle("Debug");
    resize(640, 360);
    m_text = new QPlainTextEdit;
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    m_sink = DebugLog::addSink([this](const QString& line) { appendLine(line); });
}

frmDebug::~frmDebug() {
    DebugLog::removeSink(m_sink);
}

QString frmDebug::text() const {
    return m_text->toPlainText();
}

bool frmDebug::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonRelease)
        m_text->clear();
    return QWidget::eventFilter(watched, event);
}

void frmDebug::appendLine(const QString& line) {
    m_text->appendPlainText(line);
    m_text->verticalScrollBar()->setValue(m_text->verticalScrollBar()->maximum());
}
