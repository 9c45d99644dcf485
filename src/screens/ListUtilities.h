#pragma once

#include <QString>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

// The lists of the screens are QTreeWidgets shown as flat lists with columns (the report view);
// a row that stands for a database row carries its key ("k12", "G3", "P7") in one item data role
// of column 0. Sub-item n is column n.

// The item data role of column 0 that holds a row's key.
inline constexpr int ListItemKeyRole = Qt::UserRole + 1;

// A row's or node's key, and the ID in it: every letter removed and the rest read as a number
// ("k12" gives 12). A key without a number gives 0.
QString ListItemKey(const QTreeWidgetItem* item);
void SetListItemKey(QTreeWidgetItem* item, const QString& key);
qint32 IDFromKey(const QString& key);

// 1-based position of the first top-level row whose text in the column, trimmed and lower-cased,
// equals the text trimmed and lower-cased; 0 when there is none.
int FindListItemByText(const QTreeWidget* list, const QString& text, int column);

// The first node anywhere in the tree (in the order shown, parents before their children) whose
// text in column 0, lower-cased, equals the text lower-cased; null when there is none.
QTreeWidgetItem* FindTreeNodeByText(const QTreeWidget* tree, const QString& text);

// The first node anywhere in the list or tree whose key equals the key exactly; null when none.
QTreeWidgetItem* FindListItemByKey(const QTreeWidget* list, const QString& key);

// Makes the row with that key the current and only selected row and scrolls it into view;
// returns it, or null (and changes nothing) when no row has that key.
QTreeWidgetItem* SelectListItemByKey(QTreeWidget* list, const QString& key);

// Selects every top-level row whose text in the column equals the text exactly (and no other),
// makes the first of them current and scrolls it into view; returns how many were selected.
int SelectListItemBySubItemText(QTreeWidget* list, int column, const QString& text);

// Locks or unlocks the tick boxes of every row and node: a locked box shows its state and cannot
// be changed (who is paged is changed only in administrator mode).
void SetCheckBoxesLocked(QTreeWidget* tree, bool locked);
