#pragma once

#include "DatabaseError.h"

#include <QSqlDatabase>

// The schema version this build expects.
constexpr int CurrentDatabaseVersion = 17;

// A schema step that failed. Nothing of that step is left behind: the step and its version save
// run in one transaction, so the next start runs it again from a clean state.
class UpgradeError : public DatabaseError {
public:
    UpgradeError(int step, const QString& databaseError);
    int step() const noexcept { return m_step; }
    const QString& databaseError() const noexcept { return m_databaseError; }

private:
    int m_step;
    QString m_databaseError;
};

// Takes the database step by step to the current schema version and returns the version it
// ends at. Needs the settings row; a failure throws UpgradeError.
int UpgradeDatabase(const QSqlDatabase& db);

void CreateCallPointsPagerGroupsTable(const QSqlDatabase& db);
void CreatePagerMacroTable(const QSqlDatabase& db);
// How far the call log has been copied to the care group's central database: one row, kept in
// its own table so that the copy's frequent note never touches the settings row the settings
// window edits.
void CreateGroupCopyStateTable(const QSqlDatabase& db);
// The indexes a year of calls needs for the activity reports (calls by start, pages by call),
// on whichever of the two log tables the file has.
void CreateCallLogIndexes(const QSqlDatabase& db);
