#include "WindowUtilities.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

bool IsFormLoaded(const QString& name) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* window) {
        return window->objectName().compare(name, Qt::CaseInsensitive) == 0;
    });
}

void SetWindowOnTop(QWidget* window, bool onTop) {
    // Changing a window flag re-creates the native window, which hides it and may place it anew.
    const QRect geometry = window->geometry();
    const bool wasVisible = window->isVisible();
    const bool showedWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (wasVisible)
        window->setGeometry(geometry);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, showedWithoutActivating);
}
