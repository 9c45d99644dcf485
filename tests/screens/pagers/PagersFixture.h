#pragma once

#include "AdministratorMode.h"
#include "ListUtilities.h"
#include "ManualClock.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "frmPagers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

// The pagers window on a fresh database, in administrator mode unless a test says otherwise,
// with scripted boxes and a clock at 10:00 on a Monday.
class PagersFixture : public ::testing::Test {
protected:
    PagersFixture() { AdministratorMode::set(true); }
    ~PagersFixture() override {
        window.reset();
        AdministratorMode::set(false);
    }

    qint32 addGroup(const QString& name, bool enabled = true) {
        database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                         "Enabled, IsScheduled, ScheduleStartTime, ScheduleEndTime) "
                         "VALUES (?, 60, 3, ?, 0, '00:00:00', '00:00:00')",
                         {name, enabled ? 1 : 0});
        return database.scalar("SELECT last_insert_rowid()").toInt();
    }
    void scheduleGroup(qint32 id, const QString& start, const QString& end) {
        database.execute("UPDATE PagerGroup SET IsScheduled = 1, ScheduleStartTime = ?, "
                         "ScheduleEndTime = ? WHERE ID = ?",
                         {start, end, id});
    }
    qint32 addPager(qint32 number, qint32 groupId, const QString& capCode = "1234567",
                    const QString& user = QString()) {
        database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                         "VALUES (?, ?, ?, ?, 1)",
                         {number, user, capCode, groupId});
        return database.scalar("SELECT last_insert_rowid()").toInt();
    }

    void open() {
        window = std::make_unique<frmPagers>(database.db(), clock, prompt);
        window->show();
    }

    template <class T = QWidget> T* control(const char* name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* tree() const { return control<QTreeWidget>("tvwItems"); }
    QTreeWidgetItem* node(const QString& key) const { return FindListItemByKey(tree(), key); }
    void select(const QString& key) const { tree()->setCurrentItem(node(key)); }
    QString currentKey() const { return ListItemKey(tree()->currentItem()); }

    // Text typed into a field, then the field left.
    void type(const char* name, const QString& text) const {
        QLineEdit* field = control<QLineEdit>(name);
        field->setText(text);
        emit field->editingFinished();
    }
    static bool isRed(const QWidget* widget) {
        return widget->palette().color(QPalette::Text) == QColor(255, 0, 0);
    }

    QVariant column(const QString& table, const QString& name, qint32 id) const {
        return database.scalar("SELECT " + name + " FROM " + table + " WHERE ID = ?", {id});
    }

    TestDatabase database;
    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(10, 0, 0))};
    ScriptedPrompt prompt;
    std::unique_ptr<frmPagers> window;
};
