#pragma once

#include "UserPrompt.h"

#include <QPointer>

// The boxes on the screen, centred on the given parent window when there is one.
class DialogUserPrompt : public UserPrompt {
public:
    explicit DialogUserPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& title, const QString& text, Icon icon) override;
    Answer askYesNo(const QString& title, const QString& text) override;
    Answer askYesNoCancel(const QString& title, const QString& text) override;
    QString input(const QString& title, const QString& prompt, const QString& defaultText) override;
    QString inputPassword(const QString& title, const QString& prompt) override;
    QString openFileName(const QString& title, const QString& startPath,
                         const QString& filter) override;
    QString saveFileName(const QString& title, const QString& startPath,
                         const QString& filter) override;
    void beep() override;

private:
    QPointer<QWidget> m_parent;
};
