#include "SearchBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

SearchBox::SearchBox(QWidget* parent, int restartIntervalMs)
    : QWidget(parent), m_category(new QComboBox(this)), m_text(new QLineEdit(this)),
      m_timer(new QTimer(this)) {
    m_category->setObjectName("cboSearchCategory");
    m_category->setVisible(false);
    m_text->setObjectName("txtSearch");
    m_text->setClearButtonEnabled(true);
    m_text->setPlaceholderText(tr("Search"));
    m_timer->setObjectName("timSearch");
    m_timer->setSingleShot(true);
    m_timer->setInterval(restartIntervalMs);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_category);
    layout->addWidget(m_text, 1);
    setFocusProxy(m_text);

    connect(m_text, &QLineEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    connect(m_text, &QLineEdit::returnPressed, this, &SearchBox::search);
    connect(m_timer, &QTimer::timeout, this, &SearchBox::searchRequested);
    connect(m_category, &QComboBox::activated, this, &SearchBox::search);
}

QString SearchBox::text() const {
    return m_text->text();
}

void SearchBox::clear() {
    const QSignalBlocker blocker(m_text);
    m_text->clear();
    m_timer->stop();
}

void SearchBox::setRestartInterval(int milliseconds) {
    m_timer->setInterval(milliseconds);
}

void SearchBox::addCategory(const QString& caption) {
    m_category->addItem(caption);
    m_category->setVisible(true);
}

int SearchBox::currentCategory() const {
    return m_category->currentIndex();
}

QString SearchBox::currentCategoryText() const {
    return m_category->currentText();
}

void SearchBox::setPlaceholderText(const QString& text) {
    m_text->setPlaceholderText(text);
}

void SearchBox::search() {
    m_timer->stop();
    emit searchRequested();
}
