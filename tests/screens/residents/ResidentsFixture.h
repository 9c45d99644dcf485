#pragma once

#include "AdministratorMode.h"
#include "MainWindowLink.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "frmResidents.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

// The residents window on a fresh database, with scripted boxes, a main window that counts its
// reloads and a clean per-user store; administrator mode is off unless a test turns it on.
class ResidentsFixture : public ::testing::Test {
protected:
    struct CountingLink : MainWindowLink {
        void reloadCallPointsAndResidents() override { ++reloads; }
        void reloadSettings() override {}
        void reloadMacros() override {}
        int reloads = 0;
    };

    ResidentsFixture() { clearStore(); }
    ~ResidentsFixture() override {
        window.reset();
        AdministratorMode::set(false);
        clearStore();
    }
    static void clearStore() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora").clear();
    }

    qint32 addResident(const QString& firstname, const QString& surname,
                       const QVariant& roomId = 0) {
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, ?)",
                         {firstname, surname, roomId});
        return database.scalar("SELECT last_insert_rowid()").toInt();
    }

    void openWindow() {
        window = std::make_unique<frmResidents>(database.db(), prompt, mainWindow);
        window->show();
        QApplication::processEvents();
    }
    template <class T> T* child(const char* name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTreeWidget* list() const { return child<QTreeWidget>("lvwItems"); }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
    QString countText() const { return child<QLabel>("lblCount")->text(); }

    QStringList rows() const {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            texts << list()->topLevelItem(i)->text(0);
        return texts;
    }
    QStringList selectedRows() const {
        QStringList texts;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            if (list()->topLevelItem(i)->isSelected())
                texts << list()->topLevelItem(i)->text(0);
        return texts;
    }
    int stored() const { return database.scalar("SELECT count(*) FROM Residents").toInt(); }

    TestDatabase database;
    ScriptedPrompt prompt;
    CountingLink mainWindow;
    std::unique_ptr<frmResidents> window;
};
