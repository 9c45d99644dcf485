#pragma once

#include "AlarmBanner.h"

#include <QLabel>

// The red banner across the main window while a call can reach nobody. A click acknowledges it:
// the alarm sound stops and the banner turns dark red, but it stays until its cause is gone.
class ctlAlarmBanner : public QLabel {
    Q_OBJECT
public:
    explicit ctlAlarmBanner(QWidget* parent = nullptr);

    void showBanner(const AlarmBanner& banner);

signals:
    void acknowledged();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
