#include "SelectAllOnEntry.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

class SelectAllOnFocus : public QObject {
public:
    explicit SelectAllOnFocus(QLineEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The click that gives the focus places the caret after this event, so the selection
        // follows once the event has been handled.
        if (watched == m_box && event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, m_box, &QLineEdit::selectAll);
        return false;
    }

private:
    QLineEdit* m_box;
};

} // namespace

void selectAllOnEntry(QLineEdit* box) {
    box->installEventFilter(new SelectAllOnFocus(box));
}
