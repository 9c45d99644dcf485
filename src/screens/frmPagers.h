#pragma once

#include "clsPagerGroups.h"
#include "clsPagers.h"

#include <QSqlDatabase>
#include <QWidget>

#include <functional>
#include <memory>

class Clock;
class QTreeWidgetItem;
class UserPrompt;

namespace Ui {
class frmPagers;
}

// The pager groups with their repeat rules and daily schedules, and the pagers in each group.
// The window edits collections of its own; the paging engine reads the same tables at every tick,
// so what is saved here is paged from the next tick on.
class frmPagers : public QWidget {
    Q_OBJECT
public:
    frmPagers(const QSqlDatabase& db, const Clock& clock, UserPrompt& prompt,
              QWidget* parent = nullptr);
    ~frmPagers() override;

    // The adding, removing and editing controls work only in administrator mode.
    void doSecurityStuff();
    // The day graph of every group that follows a schedule; hidden when none does.
    void displayGraphDaySchedule();

    void addGroup();
    void addPager();
    void removeSelected();
    void showReport();
    void save();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct NodeKey {
        QChar kind; // 'g' for a group, 'p' for a pager
        qint32 id = 0;
    };
    static NodeKey parseNodeKey(const QTreeWidgetItem* item);

    void load();
    void fillTree();
    void fillUserList();
    void showNode(const QTreeWidgetItem* item);
    void showGroup(qint32 id);
    void showPager(qint32 id);
    void hidePanels();
    void selectAndShow(const QString& key);
    void connectFields();

    void nodeChanged(QTreeWidgetItem* item);
    void nodeTicked(QTreeWidgetItem* item, const NodeKey& key, bool ticked);
    void setNodeEnabled(const NodeKey& key, bool enabled);
    void renameGroup(QTreeWidgetItem* item, qint32 id);
    void renamePager(QTreeWidgetItem* item, qint32 id);
    // Puts a node's text back without it counting as an edit.
    void restoreNodeText(QTreeWidgetItem* item, const QString& text);
    bool hasPagers(qint32 groupId) const;

    void timeEdited(bool start);
    void showGroupGraph();
    void saveGroups();
    void savePagers();

    // Runs a command; a database failure is shown to the person instead of ending the program.
    void guarded(const std::function<void()>& command);

    std::unique_ptr<Ui::frmPagers> ui;
    QSqlDatabase m_db;
    const Clock& m_clock;
    UserPrompt& m_prompt;
    clsPagerGroups m_groups;
    clsPagers m_pagers;
    qint32 m_shownGroupId = 0;
    qint32 m_shownPagerId = 0;
    // True while the window itself writes to its controls: those changes are no edits.
    bool m_filling = false;
};
