#include "TimeFieldKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

TimeFieldKeyFilter::TimeFieldKeyFilter(QLineEdit* field, const QString& acceptedCharacters)
    : QObject(field), m_field(field), m_accepted(acceptedCharacters) {
    field->installEventFilter(this);
}

bool TimeFieldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field)
        return false;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts such as Ctrl+A or Ctrl+Z are editing, not typing.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    for (const QChar c : text)
        if (!(c >= u'0' && c <= u'9') && !m_accepted.contains(c))
            return true;
    return false;
}
