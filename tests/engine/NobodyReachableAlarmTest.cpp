#include "EngineFixture.h"

#include <QSignalSpy>

using ::testing::HasSubstr;

namespace {

// The banner of calls that reach nobody, on the running engine: each cause raises it within a
// few seconds, the alarm sounds every 10 s until a click, and it ends with its cause.
class NobodyReachableAlarmTest : public EngineFixture {
protected:
    NobodyReachableAlarmTest() { room = addCallPoint("0130", "Room 12"); }

    const AlarmBanner& banner() const { return engine->alarmBanner(); }
    QString log() const { return debugLines.join('\n'); }

    qint32 room = 0;
};

TEST_F(NobodyReachableAlarmTest, ACallPointWithoutGroupsCriesOutEveryTenSecondsUntilAcknowledged) {
    startEngine();
    QSignalSpy changes(engine.get(), &PagingEngine::alarmBannerChanged);
    receive("NN0130\r");
    runSeconds(3);
    EXPECT_FALSE(banner().raised);
    EXPECT_EQ(sound.plays, 0);

    runSeconds(1);
    ASSERT_TRUE(banner().raised);
    EXPECT_EQ(banner().text,
              "Room 12 is calling and no pager can be reached: it has no pager group");
    EXPECT_EQ(banner().reason, "it has no pager group");
    EXPECT_EQ(banner().since, Start.addSecs(4));
    EXPECT_FALSE(banner().acknowledged);
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_THAT(log().toStdString(), HasSubstr("Alarm raised: Room 12 is calling"));

    runSeconds(9);
    EXPECT_EQ(sound.plays, 1);
    runSeconds(1);
    EXPECT_EQ(sound.plays, 2);
    runSeconds(10);
    EXPECT_EQ(sound.plays, 3);

    engine->acknowledgeAlarm();
    EXPECT_TRUE(banner().acknowledged);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_THAT(log().toStdString(), HasSubstr("Alarm acknowledged: Room 12 is calling"));
    runSeconds(30);
    // Silent now, but the banner stays while the resident still calls.
    EXPECT_EQ(sound.plays, 3);
    EXPECT_TRUE(banner().raised);
    EXPECT_EQ(changes.count(), 2);

    receive("NC0130\r");
    runSeconds(1);
    EXPECT_FALSE(banner().raised);
    EXPECT_EQ(banner(), AlarmBanner());
    EXPECT_EQ(changes.count(), 3);
    EXPECT_THAT(log().toStdString(), HasSubstr("Alarm ended: Room 12 is calling"));
}

TEST_F(NobodyReachableAlarmTest, GroupsOffDutyRaiseItAndItEndsWhenSomeoneIsPaged) {
    const qint32 day = addGroup("Day", 60, 3);
    scheduleGroup(day, QTime(12, 0), QTime(13, 0));
    addPager(1, "Anna", "1001", day);
    const qint32 empty = addGroup("Empty", 60, 3);
    addPager(2, "Ben", "2002", empty, false);
    const qint32 off = addGroup("Off", 60, 3, false);
    addPager(3, "Cara", "3003", off);
    for (const qint32 group : {day, empty, off})
        link(room, group);
    startEngine();
    receive("NN0130\r");
    runSeconds(4);
    ASSERT_TRUE(banner().raised);
    EXPECT_EQ(banner().reason,
              "its pager groups are disabled, out of schedule or without enabled pagers");

    database.execute("UPDATE PagerGroup SET IsScheduled = 0 WHERE ID = ?", {day});
    runSeconds(1);
    EXPECT_FALSE(banner().raised);
    EXPECT_EQ(pageTimes("Anna"), (QList<qint64>{5}));
}

TEST_F(NobodyReachableAlarmTest, EveryCallCriesOutWhileThePagerLineIsDownAndItEndsWhenItIsBack) {
    link(room, addGroup("Day", 60, 3));
    addPager(1, "Anna", "1001", 1);
    startEngine();
    receive("NN0130\r");
    runSeconds(5);
    EXPECT_FALSE(banner().raised);
    EXPECT_EQ(commandsSent().size(), 1);

    clock.set(QDateTime(Start.date(), QTime(14, 2, 30)));
    pagerLine.failOpen = true;
    pagerLine.drop("the device is no longer available");
    runSeconds(3);
    EXPECT_FALSE(banner().raised);
    runSeconds(1);
    ASSERT_TRUE(banner().raised);
    EXPECT_EQ(banner().text, "Room 12 is calling and no pager can be reached: the pager line is "
                             "down since 14:02");

    // A second call while it is down is named beside the first and sounds afresh, even after
    // the first was acknowledged.
    engine->acknowledgeAlarm();
    const int plays = sound.plays;
    link(addCallPoint("0131", "Room 13"), 1);
    engine->loadCallPoints();
    receive("NN0131\r");
    runSeconds(4);
    EXPECT_EQ(banner().text, "Room 12 is calling and no pager can be reached: the pager line is "
                             "down since 14:02 (and 1 more)");
    EXPECT_FALSE(banner().acknowledged);
    EXPECT_EQ(sound.plays, plays + 1);

    pagerLine.failOpen = false;
    runSeconds(5);
    EXPECT_EQ(engine->pagerLineState(), "Pager line: open");
    EXPECT_FALSE(banner().raised);
}

TEST_F(NobodyReachableAlarmTest, AnUnknownCallPointIsNamedByItsNumberAndTypedPagesAreNoCalls) {
    const qint32 empty = addGroup("Empty", 60, 3);
    startEngine();
    bool ignored = false;
    ASSERT_TRUE(engine->queue().Add("-1", 1, "Staff meeting at 3", empty, "", ignored));
    runSeconds(5);
    EXPECT_FALSE(banner().raised);

    receive("NN0999\r");
    runSeconds(4);
    EXPECT_EQ(banner().text,
              "Call point 999 is calling and no pager can be reached: it has no pager group");
}

} // namespace
