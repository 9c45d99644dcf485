#include "ListUtilities.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

QString ListItemKey(const QTreeWidgetItem* item) {
    return item->data(0, ListItemKeyRole).toString();
}

void SetListItemKey(QTreeWidgetItem* item, const QString& key) {
    item->setData(0, ListItemKeyRole, key);
}

qint32 IDFromKey(const QString& key) {
    QString digits;
    for (const QChar c : key)
        if (!c.isLetter())
            digits.append(c);
    return digits.toInt();
}

int FindListItemByText(const QTreeWidget* list, const QString& text, int column) {
    const QString wanted = text.trimmed().toLower();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        if (list->topLevelItem(row)->text(column).trimmed().toLower() == wanted)
            return row + 1;
    return 0;
}

namespace {

QTreeWidgetItem* findNode(const QTreeWidget* tree,
                          const std::function<bool(const QTreeWidgetItem*)>& matches) {
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if (matches(*it))
            return *it;
    return nullptr;
}

} // namespace

QTreeWidgetItem* FindTreeNodeByText(const QTreeWidget* tree, const QString& text) {
    const QString wanted = text.toLower();
    return findNode(tree,
                    [&](const QTreeWidgetItem* node) { return node->text(0).toLower() == wanted; });
}

QTreeWidgetItem* FindListItemByKey(const QTreeWidget* list, const QString& key) {
    return findNode(list, [&](const QTreeWidgetItem* node) { return ListItemKey(node) == key; });
}

QTreeWidgetItem* SelectListItemByKey(QTreeWidget* list, const QString& key) {
    QTreeWidgetItem* item = FindListItemByKey(list, key);
    if (item == nullptr)
        return nullptr;
    list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(item);
    return item;
}

int SelectListItemBySubItemText(QTreeWidget* list, int column, const QString& text) {
    list->clearSelection();
    QTreeWidgetItem* first = nullptr;
    int selected = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list->topLevelItem(row);
        if (item->text(column) != text)
            continue;
        item->setSelected(true);
        ++selected;
        if (first == nullptr)
            first = item;
    }
    if (first != nullptr) {
        list->setCurrentItem(first, 0, QItemSelectionModel::Current);
        list->scrollToItem(first);
    }
    return selected;
}

namespace {

void lockCheckBoxes(QTreeWidgetItem* item, bool locked) {
    if (item->data(0, Qt::CheckStateRole).isValid())
        item->setFlags(locked ? item->flags() & ~Qt::ItemIsUserCheckable
                              : item->flags() | Qt::ItemIsUserCheckable);
    for (int i = 0; i < item->childCount(); ++i)
        lockCheckBoxes(item->child(i), locked);
}

} // namespace

void SetCheckBoxesLocked(QTreeWidget* tree, bool locked) {
    lockCheckBoxes(tree->invisibleRootItem(), locked);
}
