#pragma once

#include "AdministratorMode.h"
#include "MainWindowLink.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "frmCallPoints.h"

#include <QSettings>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The call points window on a fresh database in administrator mode, with scripted boxes and a
// main window that counts its reloads.
class CallPointsFixture : public ::testing::Test {
protected:
    struct CountingLink : MainWindowLink {
        void reloadCallPointsAndResidents() override {
            ++reloads;
            if (onReload)
                onReload();
        }
        void reloadSettings() override {}
        void reloadMacros() override {}
        int reloads = 0;
        std::function<void()> onReload;
    };

    CallPointsFixture() { AdministratorMode::set(true); }
    ~CallPointsFixture() override {
        window.reset();
        AdministratorMode::set(false);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora").clear();
    }

    qint32 addCallPoint(const QString& number, const QString& name, bool personalised = false,
                        qint32 resident = 0) {
        database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                         "CurrentResident) VALUES (?, ?, ?, ?)",
                         {number, name, personalised ? 1 : 0, resident});
        return lastId();
    }
    qint32 addGroup(const QString& name) {
        database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                         "Enabled, IsScheduled) VALUES (?, 60, 3, 1, 0)",
                         {name});
        return lastId();
    }
    qint32 addResident(const QString& firstname, const QString& surname) {
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, 0)",
                         {firstname, surname});
        return lastId();
    }
    void link(qint32 callPointId, qint32 groupId) {
        database.execute(
            "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (?, ?)",
            {callPointId, groupId});
    }
    qint32 lastId() const { return database.scalar("SELECT last_insert_rowid()").toInt(); }

    void openWindow() {
        window = std::make_unique<frmCallPoints>(database.db(), prompt, mainWindow);
        window->show();
    }
    template <class T> T* child(const char* name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* lvItems() const { return child<QTreeWidget>("lvItems"); }
    QTreeWidget* lvGroups() const { return child<QTreeWidget>("lvGroups"); }

    // "number name" of every stored call point in numeric order.
    QStringList stored() const {
        QStringList rows;
        const int count = database.scalar("SELECT count(*) FROM CallPoints").toInt();
        for (int i = 0; i < count; ++i)
            rows << database
                        .scalar("SELECT Value || ' ' || DisplayValue FROM CallPoints ORDER BY "
                                "CAST(Value AS INTEGER) LIMIT 1 OFFSET ?",
                                {i})
                        .toString();
        return rows;
    }
    // The texts of the rows of a list, in order.
    static QStringList rowTexts(const QTreeWidget* list, int column = 0) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }
    int linkCount(qint32 groupId) const {
        return database
            .scalar("SELECT count(*) FROM CallPointsPagerGroups WHERE PagerGroupId = ?", {groupId})
            .toInt();
    }

    TestDatabase database;
    ScriptedPrompt prompt;
    CountingLink mainWindow;
    std::unique_ptr<frmCallPoints> window;
};
