#pragma once

#include "CallPointGroupLinks.h"
#include "clsCallPointsPagerGroups.h"
#include "clsCallpoints.h"
#include "clsPagerGroups.h"

#include <QMainWindow>
#include <QSqlDatabase>

#include <functional>
#include <memory>
#include <optional>

class MainWindowLink;
class QTreeWidgetItem;
class UserPrompt;

namespace Ui {
class frmCallPoints;
}

// "Call Point Configuration": names the call points the call system reports by number, links them
// to pager groups, ties a personalised call point to its resident, creates call points one at a
// time or in bulk, removes them, exports and imports them as CSV and opens the call-point lists.
// Every change the paging engine must see is written at once and the main window is told to
// reload, so the next call pages with it.
class frmCallPoints : public QMainWindow {
    Q_OBJECT
public:
    frmCallPoints(const QSqlDatabase& db, UserPrompt& prompt, MainWindowLink& mainWindow,
                  QWidget* parent = nullptr);
    ~frmCallPoints() override;

    // Enables the editing controls and shows the "Number" column only in administrator mode.
    void doSecurityStuff();

    // The buttons' commands; a many-add is a click with Ctrl or Alt held.
    void addCallPoints(bool many);
    void removeCallPoint();
    void save();
    void exportCallPoints();
    void importCallPoints();

    // Rebuilds the list from the collection with the current search, keeping the selection.
    void displayCallPoints();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LoadAndDisplayPagerGroups();
    void fillResidents();
    // Shows the current call point's personalisation and resident and the group ticks of the
    // whole selection.
    void lvItems_ItemClick();
    void showGroupMembership();
    void showResidentControls(bool visible);
    void addOneCallPoint();
    void addManyCallPoints();
    void tellMainWindow();
    void saveOrTakeBack(const std::function<void()>& takeBack);

    void groupTicked(QTreeWidgetItem* item);
    void personalisedTicked(bool checked);
    void residentChosen(int index);
    void itemRenamed(QTreeWidgetItem* item, int column);

    // The 16-bit answer of a bulk-add question; nothing when it was cancelled, or refused with a
    // message.
    std::optional<qint16> askWholeNumber(const QString& question, const QString& defaultText);

    qint32 shownCallPointId() const;
    clsCallPointItem* callPoint(qint32 id);
    QList<qint32> selectedCallPointIds() const;
    QTreeWidgetItem* selectCallPoint(qint32 id);
    // Runs a command and shows its database failure instead of passing it on: a failed write must
    // leave the window working and the paging running.
    template <class Command> void guarded(const QString& failure, Command command);

    std::unique_ptr<Ui::frmCallPoints> ui;
    QSqlDatabase m_db;
    UserPrompt& m_prompt;
    MainWindowLink& m_mainWindow;
    clsCallpoints CallPoints;
    clsPagerGroups PagerGroups;
    clsCallPointsPagerGroups m_links;
    CallPointGroupLinks m_linkTable;
    Qt::KeyboardModifiers m_addModifiers;
    // Set while the window itself changes the lists, whose change signals are then not edits.
    bool m_filling = false;
    bool m_shownBefore = false;
};
