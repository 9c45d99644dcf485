#pragma once

#include <QWidget>

class QPlainTextEdit;

// The debug window: every debug line while it exists, newest at the bottom. A click on the text
// empties it.
class frmDebug : public QWidget {
    Q_OBJECT
public:
    explicit frmDebug(QWidget* parent = nullptr);
    ~frmDebug() override;

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendLine(const QString& line);

    QPlainTextEdit* m_text = nullptr;
    int m_sink = 0;
};
