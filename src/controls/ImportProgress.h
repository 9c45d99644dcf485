#pragma once

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// What a window shows while it imports a file: the busy cursor from the start and, once the
// import has run for half a second, a dialog counting the lines read. The dialog has no cancel
// button: an import stops only at the end of its file or at a bad line, never half-way through
// writing its rows. Each report lets the pending timer and paint events run, so paging goes on
// during a long import; input stays blocked until the import ends.
class ImportProgress {
public:
    ImportProgress(QWidget* parent, const QString& title);
    ~ImportProgress();
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    void linesRead(int count);

    // Half a second, or what a test needs.
    void setDelayBeforeShowing(int milliseconds) { m_delayMs = milliseconds; }
    bool isShowing() const;

private:
    QWidget* m_parent;
    QString m_title;
    QElapsedTimer m_elapsed;
    int m_delayMs = 500;
    std::unique_ptr<QProgressDialog> m_dialog;
};
