#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Mouse and key input delivered straight to a widget, as a person's would arrive.
namespace WidgetInput {

inline void mouse(QWidget* widget, QEvent::Type type, QPoint at = {}) {
    if (at.isNull())
        at = widget->rect().center();
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPoint at = {}) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

inline void doubleClick(QWidget* widget) {
    click(widget);
    mouse(widget, QEvent::MouseButtonDblClick);
    mouse(widget, QEvent::MouseButtonRelease);
}

inline void key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace WidgetInput
