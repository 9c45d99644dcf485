#include "ctlPage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* tileLabel(int pointSize, bool bold) {
    auto* label = new QLabel;
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    // A click on a text is a click on the tile.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

ctlPage::ctlPage(QWidget* parent) : QWidget(parent), m_backColor(infoBackground()) {
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_message = tileLabel(20, true);
    m_subMessage = tileLabel(13, false);
    m_lastPaged = tileLabel(13, false);
    m_runningTime = tileLabel(16, true);
    m_runningTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_lastPaged, 1);
    bottom->addWidget(m_runningTime);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(4);
    layout->addWidget(m_message);
    layout->addWidget(m_subMessage);
    layout->addLayout(bottom);
}

QColor ctlPage::infoBackground() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

QColor ctlPage::colorOf(PageTileColor color) {
    if (color == PageTileColor::InfoBackground)
        return infoBackground();
    return QColor::fromRgb(pageTileRgb(color));
}

void ctlPage::showTile(const PageTile& tile) {
    m_callPointNumber = tile.CallPointNumber();
    m_backColor = colorOf(tile.BackColor());
    m_message->setText(tile.Message());
    // The tick separates its "Paged group" lines with carriage returns.
    QString sub = tile.SubMessage();
    sub.replace("\r\n", "\n").replace('\r', '\n');
    m_subMessage->setText(sub);
    m_lastPaged->setText(tile.LastPagedLine());
    m_runningTime->setText(tile.RunningTimeLine());
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     tile.BackColor() == PageTileColor::InfoBackground
                         ? QApplication::palette().color(QPalette::ToolTipText)
                         : QColor(Qt::black));
    setPalette(colours);
    setVisible(tile.Visible());
    update();
}

QStringList ctlPage::lines() const {
    return {m_message->text(), m_subMessage->text(), m_lastPaged->text(), m_runningTime->text()};
}

void ctlPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_backColor.darker(160), 2));
    painter.setBrush(m_backColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
}

void ctlPage::mouseReleaseEvent(QMouseEvent* event) {
    emit tileMouseUp(event->button(), event->modifiers(), event->position().toPoint());
}

void ctlPage::keyPressEvent(QKeyEvent* event) {
    emit tileKeyDown(event->key(), event->modifiers());
}
