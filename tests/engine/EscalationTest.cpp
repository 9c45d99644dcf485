#include "EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Carers at once, the senior after 3 minutes, the nurse in charge after 6: one call point linked
// to three groups with growing delays.
class EscalationTest : public EngineFixture {
protected:
    EscalationTest() {
        room = addCallPoint("0130", "Room 12");
        carers = addGroup("Carers", 60, 10);
        seniors = addGroup("Seniors", 60, 2);
        nurses = addGroup("Nurses", 120, 1);
        escalate(seniors, 3);
        escalate(nurses, 6);
        for (const qint32 group : {carers, seniors, nurses})
            link(room, group);
        addPager(1, "Anna", "1001", carers);
        addPager(2, "Sam", "2002", seniors);
        addPager(3, "Nina", "3003", nurses);
    }

    void escalate(qint32 groupId, qint32 minutes) {
        database.execute("UPDATE PagerGroup SET EscalateAfterMinutes = ? WHERE ID = ?",
                         {minutes, groupId});
    }
    // Every command for one cap code, sent or still waiting.
    QStringList textsTo(const QString& capCode) const {
        return pagedTexts().filter(QStringLiteral("CA") + capCode + QLatin1Char(' '));
    }
    // Ticks five seconds apart until that many seconds after the start: every due time here
    // falls on such a tick, and hours of schedule run in a moment.
    void runUntil(qint64 secondsFromStart) {
        while (Start.secsTo(clock.now()) < secondsFromStart) {
            clock.advance(5);
            engine->tick();
        }
    }
    int escalationRows(const QString& pagerUser) const {
        return database
            .scalar("SELECT count(*) FROM CallTransactionPagers WHERE IsEscalation = 1 AND "
                    "PagerUser = ?",
                    {pagerUser})
            .toInt();
    }

    qint32 room = 0;
    qint32 carers = 0;
    qint32 seniors = 0;
    qint32 nurses = 0;
};

TEST_F(EscalationTest, EachGroupIsPagedOnlyOnceTheCallHasWaitedItsDelayThenRepeatsFromThere) {
    startEngine();
    receive("NN0130\r");
    runUntil(600);

    EXPECT_EQ(pageTimes("Anna"),
              (QList<qint64>{5, 60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
    // Its first page at 3:00, then its own interval and limit (two repeats) from there.
    EXPECT_EQ(pageTimes("Sam"), (QList<qint64>{180, 240, 300}));
    EXPECT_EQ(pageTimes("Nina"), (QList<qint64>{360, 480}));
    // The log marks the pages of the groups that waited, and only those.
    EXPECT_EQ(escalationRows("Anna"), 0);
    EXPECT_EQ(escalationRows("Sam"), 3);
    EXPECT_EQ(escalationRows("Nina"), 2);
}

TEST_F(EscalationTest, ACallCancelledBetweenStepsNeverPagesTheLaterGroupNorCancelsIt) {
    startEngine();
    receive("NN0130\r");
    runUntil(270);
    receive("NC0130\r");
    runUntil(600);

    EXPECT_EQ(pageTimes("Sam"), (QList<qint64>{180, 240}));
    EXPECT_THAT(pageTimes("Nina"), IsEmpty());
    EXPECT_THAT(textsTo("3003"), IsEmpty());
    // Those who were paged hear that it is over.
    EXPECT_THAT(textsTo("2002").last().toStdString(), HasSubstr("Cancelled: Room 12"));
    EXPECT_THAT(textsTo("1001").last().toStdString(), HasSubstr("Cancelled: Room 12"));

    // Cancelled before the first step: only the carers ever hear of it.
    receive("NN0130\r");
    runUntil(700);
    receive("NC0130\r");
    runUntil(900);
    EXPECT_EQ(pageTimes("Sam"), (QList<qint64>{180, 240}));
    EXPECT_EQ(textsTo("2002").size(), 3);
    EXPECT_THAT(textsTo("3003"), IsEmpty());
}

TEST_F(EscalationTest, TheTileSaysWhereTheCallEscalatedAndTheCallSoundPlaysAgain) {
    setSetting("SoundSettingNormal", 1);
    startEngine();
    receive("NN0130\r");
    EXPECT_EQ(sound.plays, 1);
    runUntil(175);
    runTicks(4);
    EXPECT_EQ(sound.plays, 1);
    const PageTile& tile = engine->tiles().Item(0);
    EXPECT_EQ(tile.SubMessage().count("Paged group 'Carers': Anna"), 3);

    runTicks(1);
    EXPECT_THAT(tile.SubMessage().toStdString(),
                HasSubstr("\rEscalated to 'Seniors' after 3:00: Sam"));
    EXPECT_EQ(sound.plays, 2);
    // Its repeats are ordinary lines and make no new sound; the next step does.
    runUntil(240);
    EXPECT_THAT(tile.SubMessage().toStdString(), HasSubstr("\rPaged group 'Seniors': Sam"));
    EXPECT_EQ(sound.plays, 2);
    runUntil(360);
    EXPECT_THAT(tile.SubMessage().toStdString(),
                HasSubstr("\rEscalated to 'Nurses' after 6:00: Nina"));
    EXPECT_EQ(sound.plays, 3);
}

TEST_F(EscalationTest, AGroupOutOfScheduleAtItsDelayIsNotPagedLaterBySurprise) {
    // The seniors come on duty at 10:05, two minutes after the step was due.
    scheduleGroup(seniors, QTime(10, 5), QTime(12, 0));
    // A group without a delay that comes on duty late is still paged from then, as ever.
    const qint32 night = addGroup("Night", 600, 0);
    scheduleGroup(night, QTime(10, 2), QTime(12, 0));
    link(room, night);
    addPager(4, "Olga", "4004", night);
    startEngine();
    receive("NN0130\r");
    runUntil(600);

    EXPECT_THAT(pageTimes("Sam"), IsEmpty());
    EXPECT_EQ(pageTimes("Olga"), (QList<qint64>{120}));
    // The next step goes on regardless.
    EXPECT_EQ(pageTimes("Nina"), (QList<qint64>{360, 480}));

    // On duty at the moment of the step, it is paged.
    receive("NC0130\r");
    runUntil(700);
    receive("NN0130\r");
    runUntil(900);
    EXPECT_EQ(pageTimes("Sam"), (QList<qint64>{880}));
}

TEST_F(EscalationTest, ARestartDuringAWaitingEscalationCountsTheDelayFromTheCallsOwnStart) {
    startEngine();
    receive("NN0130\r");
    runUntil(100);
    engine.reset();
    startEngine();
    ASSERT_EQ(engine->queue().Count(), 1);
    runUntil(400);

    // Paged again from the first page at the restart, the senior still at 3:00 and the nurse at
    // 6:00 of the call.
    EXPECT_EQ(pageTimes("Anna").mid(0, 3), (QList<qint64>{5, 60, 105}));
    EXPECT_EQ(pageTimes("Sam").first(), 180);
    EXPECT_EQ(pageTimes("Nina"), (QList<qint64>{360}));
    EXPECT_THAT(engine->tiles().Item(0).SubMessage().toStdString(),
                HasSubstr("Escalated to 'Seniors' after 3:00: Sam"));
}

TEST_F(EscalationTest, APageTypedByStaffGoesToADelayedGroupAtOnce) {
    startEngine();
    bool ignored = false;
    ASSERT_TRUE(engine->queue().Add("-1", 1, "Fire drill at 11", seniors, "", ignored));
    runTicks(1);
    EXPECT_EQ(pageTimes("Sam"), (QList<qint64>{1}));
    EXPECT_EQ(escalationRows("Sam"), 0);
}

} // namespace
