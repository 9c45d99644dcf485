#include "ctlAlarmBanner.h"

#include <QMouseEvent>

namespace {
const QString RaisedStyle = QStringLiteral(
    "QLabel { background: #d50000; color: white; font-weight: bold; padding: 10px 14px; }");
const QString AcknowledgedStyle = QStringLiteral(
    "QLabel { background: #7f0000; color: white; font-weight: bold; padding: 10px 14px; }");
} // namespace

ctlAlarmBanner::ctlAlarmBanner(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("ctlAlarmBanner"));
    setWordWrap(true);
    QFont large = font();
    large.setPointSize(large.pointSize() + 4);
    setFont(large);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void ctlAlarmBanner::showBanner(const AlarmBanner& banner) {
    if (!banner.raised) {
        hide();
        return;
    }
    setText(banner.text + (banner.acknowledged ? QStringLiteral(" (acknowledged)")
                                               : QStringLiteral(" - click to acknowledge")));
    setStyleSheet(banner.acknowledged ? AcknowledgedStyle : RaisedStyle);
    show();
}

void ctlAlarmBanner::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit acknowledged();
    QLabel::mouseReleaseEvent(event);
}
