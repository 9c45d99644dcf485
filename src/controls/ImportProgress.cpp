#include "ImportProgress.h"

#include <QApplication>
#include <QProgressDialog>

ImportProgress::ImportProgress(QWidget* parent, const QString& title)
    : m_parent(parent), m_title(title) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_elapsed.start();
}

ImportProgress::~ImportProgress() {
    QApplication::restoreOverrideCursor();
}

void ImportProgress::linesRead(int count) {
    if (!m_dialog && m_elapsed.elapsed() >= m_delayMs) {
        m_dialog = std::make_unique<QProgressDialog>(m_parent);
        m_dialog->setObjectName("dlgImportProgress");
        m_dialog->setWindowTitle(m_title);
        m_dialog->setCancelButton(nullptr);
        m_dialog->setRange(0, 0);
        m_dialog->setMinimumDuration(0);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->show();
    }
    if (m_dialog)
        m_dialog->setLabelText(QObject::tr("Lines read: %1").arg(count));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool ImportProgress::isShowing() const {
    return m_dialog && m_dialog->isVisible();
}
