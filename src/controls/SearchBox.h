#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTimer;

// A search field with an optional category drop-down in front of it. Typing restarts a short
// timer and the search runs when it fires, so a list is filtered once the typing pauses rather
// than at every keystroke; Return searches at once.
//
// Children by object name: "cboSearchCategory" (hidden while there are no categories),
// "txtSearch" and the timer "timSearch".
class SearchBox : public QWidget {
    Q_OBJECT
public:
    explicit SearchBox(QWidget* parent = nullptr, int restartIntervalMs = 300);

    QString text() const;
    // Sets the text without searching and stops a pending search.
    void clear();

    void setRestartInterval(int milliseconds);

    // The categories, shown in the drop-down in the order added; the first is chosen at first.
    void addCategory(const QString& caption);
    int currentCategory() const;
    QString currentCategoryText() const;

    void setPlaceholderText(const QString& text);

public slots:
    // Runs the search now (the box's own search action).
    void search();

signals:
    // The text or category to search with changed and the typing has paused (or Return was
    // pressed, or the category was chosen).
    void searchRequested();

private:
    QComboBox* m_category;
    QLineEdit* m_text;
    QTimer* m_timer;
};
