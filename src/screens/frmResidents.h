#pragma once

#include "clsResidents.h"
#include "clsRooms.h"

#include <QSqlDatabase>
#include <QWidget>

#include <memory>
#include <vector>

class MainWindowLink;
class QCalendarWidget;
class QLineEdit;
class QTreeWidgetItem;
class UserPrompt;

namespace Ui {
class frmResidents;
}

// "Residents": the searchable, sortable list of the home's residents with the selected one's
// details; add, remove, save, and the residents file's export and import. Its edits reach the
// database on Save (Add and Remove at once), after which the main window reloads, so the next
// page carries the new names.
class frmResidents : public QWidget {
    Q_OBJECT
public:
    frmResidents(const QSqlDatabase& db, UserPrompt& prompt, MainWindowLink& mainWindow,
                 QWidget* parent = nullptr);
    ~frmResidents() override;

    // Enables export and import only in administrator mode.
    void doSecurityStuff();

    // Rebuilds the list with the current search text and sort rule and loads its selected row.
    void displayResidents();
    void displayRooms();
    // Shows that resident's details, or clears and disables them for an ID below 1.
    void loadResident(qint32 id);

    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdExport_Click();
    void cmdImport_Click();
    void lblSort_Click();
    // Selects every row and leaves the details empty and disabled.
    void selectAllResidents();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct TextField;

    void loadCollections();
    void showSortRule();
    void updateCount();
    void rowChosen(QTreeWidgetItem* row);
    QString rowText(clsResident& resident) const;
    QTreeWidgetItem* newRow(clsResident& resident) const;
    // The resident whose details are shown, with the collection's cursor on it; null when none.
    clsResident* shownResident();
    void fieldEdited(const TextField& field, const QString& text);
    void dobEdited(const QString& text);
    void dateClicked(const QDate& date);
    void showCalendar();
    void hideCalendar();
    void restoreSize();
    template <class Command> bool guarded(const QString& failure, Command command);

    std::unique_ptr<Ui::frmResidents> ui;
    QCalendarWidget* mnthDOB;
    QSqlDatabase m_db;
    UserPrompt& m_prompt;
    MainWindowLink& m_mainWindow;
    clsResidents Residents;
    clsRooms Rooms;
    std::vector<TextField> m_fields;
    // The sort rule, "0" by first name or "1" by surname.
    QString m_sortTag = QStringLiteral("0");
    qint32 m_shownId = -1;
    // Set while the window itself changes the list, whose signals are then not choices.
    bool m_filling = false;
    bool m_shownBefore = false;
};
