#include "EngineFixture.h"

#include "clsPagerMacro.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class IntakeTest : public EngineFixture {
protected:
    IntakeTest() { addCallPoint("0130", "Room 12"); }

    QList<qint32> queuedNumbers() {
        QList<qint32> numbers;
        for (int i = 1; i <= engine->queue().Count(); ++i)
            numbers << engine->queue().Item(i).CallPointNumber();
        return numbers;
    }
    bool isOpen(qint32 number) {
        const int position = engine->queue().exists(number);
        return position > 0 && !engine->queue().Item(position).DatePageClosed().isValid();
    }
    void addMacro(const QString& name, qint16 device, qint16 trigger, qint16 activateOn) {
        clsPagerMacro macros;
        macros.Init(database.db());
        macros.Load();
        macros.Items(macros.Add(true, name, name.toUpper(), "", "123", device, trigger))
            .setActivateTrigger1On(activateOn);
        macros.Save();
        engine->reloadMacros();
    }
};

TEST_F(IntakeTest, CodesFromOneScanOpenAndCloseCalls) {
    startEngine();
    receive("NN0130\r");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130));
    EXPECT_TRUE(isOpen(130));
    receive("xyNC0130\rNN0007\r");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130, 7));
    EXPECT_FALSE(isOpen(130));
    EXPECT_TRUE(isOpen(7));
}

TEST_F(IntakeTest, ACallAndItsCancelInOneScanLeaveAClosedCall) {
    startEngine();
    receive("NN0130\rNC0130\r");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130));
    EXPECT_FALSE(isOpen(130));
    EXPECT_EQ(database.scalar("SELECT count(*) FROM CallTransactions WHERE CallEnd IS NOT NULL"),
              1);
}

TEST_F(IntakeTest, LowerCaseAndMixedCaseCodesAreConsumedWithoutEffect) {
    startEngine();
    receive("nn0130\rNn0131\rnC0130\r");
    EXPECT_THAT(queuedNumbers(), IsEmpty());
    EXPECT_EQ(rowCount("CallTransactions"), 0);
}

TEST_F(IntakeTest, TheSecondCallTypeIsLoggedAsANormalCall) {
    startEngine();
    receive("NA0003\r");
    EXPECT_THAT(queuedNumbers(), ElementsAre(3));
    EXPECT_EQ(database.scalar("SELECT CallCode FROM CallTransactions"), "NN");
    EXPECT_EQ(database.scalar("SELECT CallPointCode FROM CallTransactions"), "0003");
}

TEST_F(IntakeTest, ACodeSplitAcrossTwoScansIsCompleted) {
    startEngine();
    receive("NN01");
    EXPECT_THAT(queuedNumbers(), IsEmpty());
    receive("30\rN");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130));
    receive("C0130\r");
    EXPECT_FALSE(isOpen(130));
}

TEST_F(IntakeTest, AFragmentThatNothingCompletesIsDroppedAtTheNextEmptyScan) {
    startEngine();
    receive("NN01");
    receive("");
    receive("30\r");
    EXPECT_THAT(queuedNumbers(), IsEmpty());
    EXPECT_THAT(debugLines, testing::Contains("Incomplete call code dropped: 'NN01'"));
}

TEST_F(IntakeTest, CodesWithoutTerminatorsBetweenThemAreAllHandled) {
    startEngine();
    receive("NN0130NN0131");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130, 131));
}

TEST_F(IntakeTest, StatusTextIsSkippedWithADebugLineAndTheScanGoesOn) {
    startEngine();
    receive("Scanning\rNN0130\r");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130));
    EXPECT_THAT(debugLines, testing::Contains("Skipped 'nning\r': no call-point number after the "
                                              "letters"));
}

TEST_F(IntakeTest, SoundOnEveryAcceptedCallRingsForEveryPress) {
    setSetting("SoundSettingNormal", 2);
    startEngine();
    receive("NN0130\r");
    receive("NN0130\r");
    receive("NC0130\r");
    EXPECT_EQ(sound.plays, 2);
}

TEST_F(IntakeTest, SoundOnNewCallsRingsOnlyWhenACallOpens) {
    setSetting("SoundSettingNormal", 1);
    startEngine();
    receive("NN0130\rNN0130\r");
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(engine->queue().Item(1).NumberOfTimesCallPointWasCalled(), 2);
}

TEST_F(IntakeTest, ARefusedUnnamedCallPointMakesNoSoundNoCallAndNoRow) {
    setSetting("SoundSettingNormal", 2);
    setSetting("IgnoreUnnamedCallPoints", 1);
    addCallPoint("0140", "");
    startEngine();
    receive("NN0140\rNN0999\r");
    EXPECT_THAT(queuedNumbers(), IsEmpty());
    EXPECT_EQ(sound.plays, 0);
    EXPECT_EQ(rowCount("CallTransactions"), 0);
    receive("NN0130\r");
    EXPECT_EQ(sound.plays, 1);
}

TEST_F(IntakeTest, MacrosFireOnANewCallAndOnTheCancelThatClosesIt) {
    startEngine();
    addMacro("Open Gate", 1, 130, 0);
    addMacro("Close Gate", 1, 130, 1);
    receive("NN0130\r");
    receive("NN0130\r");
    EXPECT_THAT(engine->pageFIFO().pokeQueue(), "CA123 3 OPEN GATE\r,");
    receive("NC0130\rNC0777\r");
    EXPECT_THAT(engine->pageFIFO().pokeQueue(), "CA123 3 OPEN GATE\r,CA123 3 CLOSE GATE\r,");
}

TEST_F(IntakeTest, ADsdMacroIsWrittenRawToTheIncomingLine) {
    startEngine();
    addMacro("Abc", 0, 130, 0);
    receive("NN0130\r");
    EXPECT_EQ(dsdLine.written(), "ABC");
}

TEST_F(IntakeTest, ATickAndAScanRunInsideAMacrosWaitAndNothingIsLost) {
    const qint32 group = addGroup("Night staff", 60, 0);
    addPager(7, "Anna", "200", group);
    link(addCallPoint("0131", "Room 13"), group);
    link(1, group);
    startEngine();
    addMacro("Open Gate", 1, 130, 0);
    // The scan inside the wait reads the rest of a code whose start the outer scan kept.
    pause.duringPause = [this] {
        pause.duringPause = nullptr;
        engine->tick();
        receive("31\r");
    };
    receive("NN0130\rNN01");
    EXPECT_THAT(queuedNumbers(), ElementsAre(130, 131));
    EXPECT_THAT(pagedTexts(), ElementsAre("CA123 3 OPEN GATE\r",
                                          "CA200 3 Paging Anna: Go to Room 12 Patient  \r"));
}

TEST_F(IntakeTest, AFailingDatabaseSkipsOnlyTheCodeItConcerns) {
    startEngine();
    database.execute("DROP TABLE CallTransactions");
    receive("NN0130\r");
    // The call is still queued and paged; only its log row is missing.
    EXPECT_THAT(queuedNumbers(), ElementsAre(130));
    EXPECT_EQ(engine->queue().Item(1).TransactionID(), 0);
    EXPECT_TRUE(std::any_of(debugLines.cbegin(), debugLines.cend(), [](const QString& line) {
        return line.startsWith("Call 0130 not logged: ");
    }));
}

TEST_F(IntakeTest, AnIncomingPortThatCannotBeOpenedIsReportedOnce) {
    dsdLine.failOpen = true;
    startEngine();
    ASSERT_EQ(reporter.titles.size(), 1);
    EXPECT_EQ(reporter.titles[0], "DSD Connection problem (incoming connection)");
    EXPECT_EQ(reporter.texts[0],
              "DSD Connection problem (incoming connection)\r\n\r\nThere was an issue connecting "
              "to COMM port 1. If you are administrator, you can change this through the Settings "
              "menu item.\r\n\r\nDetailed error description: 1 - No such file or directory.");
    receive("NN0130\r");
    EXPECT_THAT(queuedNumbers(), IsEmpty());
}

} // namespace
