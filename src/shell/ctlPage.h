#pragma once

#include "PageTile.h"

#include <QWidget>

class QLabel;

// One active call on the main window, drawn from its tile: the workstation message large and
// bold, then who was paged, when a group was last paged and how long the call has lasted, on the
// tile's background colour.
class ctlPage : public QWidget {
    Q_OBJECT
public:
    explicit ctlPage(QWidget* parent = nullptr);

    void showTile(const PageTile& tile);
    QString CallPointNumber() const { return m_callPointNumber; }
    QColor backColor() const { return m_backColor; }
    // The four lines as shown, top to bottom.
    QStringList lines() const;

    // The normal background: the desktop's tooltip colour.
    static QColor infoBackground();
    static QColor colorOf(PageTileColor color);

signals:
    void tileMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint position);
    void tileKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_callPointNumber;
    QColor m_backColor;
    QLabel* m_message = nullptr;
    QLabel* m_subMessage = nullptr;
    QLabel* m_lastPaged = nullptr;
    QLabel* m_runningTime = nullptr;
};
