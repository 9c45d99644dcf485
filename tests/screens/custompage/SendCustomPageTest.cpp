#include "AlertSound.h"
#include "DbValue.h"
#include "EngineReporter.h"
#include "FakeSerialLine.h"
#include "ManualClock.h"
#include "PagingEngine.h"
#include "Pause.h"
#include "RememberedValues.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "frmSendCustomPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A running engine at 10:00 on fake lines with one page command a tick, and the custom-page
// window on its queue.
class SendCustomPageTest : public ::testing::Test {
protected:
    struct Quiet : AlertSound, Pause, EngineReporter {
        void play() override {}
        void pause(int) override {}
        void reportError(const QString&, const QString&) override {}
    };

    SendCustomPageTest() {
        clearStore();
        database.execute("INSERT INTO Settings (AdminPassword, MessagePager, "
                         "MessagePagerCancelled, MessageWorkstation, WatchdogEnabled, "
                         "WatchdogMinuteValue, DefaultWaitSecondsBetweenPages, PageUsesHandshake) "
                         "VALUES ('', 'Paging %PU: Go to %CN', 'Cancelled: %CN', "
                         "'Respond to %CN', 0, 30, 0, 0)");
        day = addGroup("Day", 60);
        addPager(12, "Anna", "1200", day);
        addPager(7, "", "700", day);
        addPager(9, "Off duty", "900", day, false);
        night = addGroup("Night", 60);
    }
    ~SendCustomPageTest() override {
        window.reset();
        engine.reset();
        clearStore();
    }

    static void clearStore() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Velmora", "Velmora").clear();
    }

    qint32 addGroup(const QString& name, qint32 interval, bool enabled = true) {
        database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, "
                         "Enabled, IsScheduled) VALUES (?, ?, 10, ?, 0)",
                         {name, interval, enabled ? 1 : 0});
        return database.scalar("SELECT last_insert_rowid()").toInt();
    }
    void addPager(qint32 number, const QString& user, const QString& capCode, qint32 group,
                  bool enabled = true) {
        database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                         "VALUES (?, ?, ?, ?, ?)",
                         {number, user, capCode, group, enabled ? 1 : 0});
    }

    void start() {
        engine = std::make_unique<PagingEngine>(
            database.db(),
            PagingEngine::Devices{clock, dsdLine, pagerLine, quiet, quiet, quiet, {}});
        engine->start();
        engine->stop();
        openWindow();
    }
    void openWindow() {
        window = std::make_unique<frmSendCustomPage>(frmSendCustomPage::Services{
            database.db(), engine->queue(), prompt, nextCustomPageNumber});
        window->show();
    }

    QComboBox* groups() const { return window->findChild<QComboBox*>("cboPagers"); }
    QLineEdit* message() const { return window->findChild<QLineEdit*>("txtMessage"); }
    QPushButton* send() const { return window->findChild<QPushButton*>("cmdSend"); }

    void sendTo(qint32 group, const QString& text) {
        window->show();
        groups()->setCurrentIndex(groups()->findData("g" + QString::number(group)));
        message()->setText(text);
        send()->click();
    }
    void tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1);
            engine->tick();
        }
    }
    QStringList commandsSent() const {
        QStringList commands;
        for (const QByteArray& write : pagerLine.writes)
            commands << QString::fromLatin1(write);
        return commands;
    }

    TestDatabase database;
    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(10, 0, 0))};
    FakeSerialLine dsdLine;
    FakeSerialLine pagerLine;
    Quiet quiet;
    ScriptedPrompt prompt;
    qint32 nextCustomPageNumber = -1;
    qint32 day = 0;
    qint32 night = 0;
    std::unique_ptr<PagingEngine> engine;
    std::unique_ptr<frmSendCustomPage> window;
};

TEST_F(SendCustomPageTest, ListsAnEmptyEntryThenEachGroupWithItsPagers) {
    start();
    EXPECT_EQ(window->windowTitle(), "Send Custom Page");
    ASSERT_EQ(groups()->count(), 3);
    EXPECT_EQ(groups()->currentIndex(), 0);
    EXPECT_EQ(groups()->itemData(0).toString(), "k0");
    EXPECT_EQ(groups()->itemText(0), "");
    EXPECT_EQ(groups()->itemText(1), "Day (Pager units: #12 Anna, #7 , #9 Off duty)");
    EXPECT_EQ(groups()->itemData(1).toString(), "g" + QString::number(day));
    EXPECT_EQ(groups()->itemText(2), "Night (Pager units: None)");
}

TEST_F(SendCustomPageTest, SendNeedsAGroupAndAMessage) {
    start();
    message()->setText("Lunch is served");
    EXPECT_FALSE(send()->isEnabled());
    groups()->setCurrentIndex(1);
    EXPECT_TRUE(send()->isEnabled());
    message()->setText("   ");
    EXPECT_FALSE(send()->isEnabled());
    message()->setText("Tea");
    groups()->setCurrentIndex(0);
    EXPECT_FALSE(send()->isEnabled());
}

TEST_F(SendCustomPageTest, EachSendIsItsOwnQueueItemUnderTheNextNegativeNumber) {
    start();
    sendTo(day, "Fire drill at 11");
    EXPECT_FALSE(window->isVisible());
    sendTo(day, "Fire drill over");
    clsPagerQueue& queue = engine->queue();
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Item(1).CallPointNumber(), -1);
    EXPECT_EQ(queue.Item(1).OverridePagerMessage(), "Fire drill at 11");
    EXPECT_EQ(queue.Item(1).OverridePagerGroupID(), day);
    EXPECT_EQ(queue.Item(2).CallPointNumber(), -2);
    EXPECT_EQ(nextCustomPageNumber, -3);

    QSqlQuery rows(database.db());
    rows.exec("SELECT CallPointCode, CallPoint, CallCode FROM CallTransactions ORDER BY TransID");
    QStringList logged;
    while (rows.next())
        logged << rows.value(0).toString() + "|" + rows.value(1).toString() + "|" +
                      rows.value(2).toString();
    EXPECT_EQ(logged, QStringList({"-1|<custom page>|NN", "-2|<custom page>|NN"}));
}

TEST_F(SendCustomPageTest, TheLastMessageIsOfferedAgainSelectedAlsoAfterARestart) {
    start();
    sendTo(day, "Visitors at the front door");
    EXPECT_EQ(RememberedValues::getValue("Custom Message", "Last Message Sent", ""),
              "Visitors at the front door");
    openWindow();
    EXPECT_EQ(message()->text(), "Visitors at the front door");
    EXPECT_EQ(message()->selectedText(), "Visitors at the front door");
    EXPECT_FALSE(send()->isEnabled());
}

TEST_F(SendCustomPageTest, PagesEveryEnabledPagerOfTheGroupOutsideItsScheduleWithTheTextAsIs) {
    database.execute("UPDATE PagerGroup SET IsScheduled = 1, ScheduleStartTime = ?, "
                     "ScheduleEndTime = ? WHERE ID = ?",
                     {DbValue::fromTime(QTime(20, 0)), DbValue::fromTime(QTime(22, 0)), day});
    start();
    sendTo(day, "Meet in {1} at %CN");
    tick(3);
    EXPECT_EQ(commandsSent(),
              QStringList({"CA1200 3 Meet in {1} at %CN\r", "CA700 3 Meet in {1} at %CN\r"}));
    ASSERT_GE(engine->tiles().Count(), 1);
    EXPECT_EQ(engine->tiles().Item(0).Message(), "Meet in {1} at %CN");

    // Closed after its lifetime, dropped about five seconds later.
    tick(8);
    ASSERT_EQ(engine->queue().Count(), 1);
    EXPECT_TRUE(engine->queue().Item(1).Closed());
    tick(6);
    EXPECT_EQ(engine->queue().Count(), 0);
    EXPECT_EQ(commandsSent().size(), 2);
}

TEST_F(SendCustomPageTest, GoesOutAheadOfWaitingRepeatPages) {
    database.execute("UPDATE Settings SET DefaultWaitSecondsBetweenPages = 8");
    const qint32 busy = addGroup("Busy", 1);
    for (int pager = 1; pager <= 2; ++pager)
        addPager(100 + pager, "", QString::number(100 + pager), busy);
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES ('0130', 'Room 12', 0, 0)");
    database.execute("INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) "
                     "VALUES (last_insert_rowid(), ?)",
                     {busy});
    start();
    dsdLine.feed("NN0130\r");
    engine->scan();
    // Both first pages go out (10:00:01 and 10:00:09); the repeats of every second wait behind
    // the eight-second spacing.
    tick(12);
    ASSERT_GT(engine->pageFIFO().Count(), 0);
    sendTo(day, "Custom");
    tick(1);
    const int before = commandsSent().size();
    tick(8);
    ASSERT_EQ(commandsSent().size(), before + 1);
    EXPECT_EQ(commandsSent().last(), "CA1200 3 Custom\r");
}

TEST_F(SendCustomPageTest, AGroupThatCanPageNobodyIsRefusedWithAMessage) {
    const qint32 off = addGroup("Off", 60, false);
    addPager(3, "Bea", "300", off);
    start();
    sendTo(night, "Hello");
    sendTo(off, "Hello");
    EXPECT_EQ(prompt.messageTexts(),
              QStringList({"The page was not sent: the pager group Night has no enabled pager.",
                           "The page was not sent: the pager group Off is not enabled."}));
    EXPECT_EQ(engine->queue().Count(), 0);
    EXPECT_EQ(nextCustomPageNumber, -1);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
