#include "FakeSerialLine.h"
#include "ManualClock.h"
#include "PagerMacroTrigger.h"
#include "PagerUnitLink.h"
#include "Pause.h"
#include "RecordingReporter.h"
#include "TestDatabase.h"
#include "clsPagerMacro.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A wait that steps the clock and runs what the test says would happen meanwhile.
class SteppingPause : public Pause {
public:
    explicit SteppingPause(ManualClock& clock) : m_clock(clock) {}
    void pause(int seconds) override {
        waits << seconds;
        m_clock.advance(seconds);
        if (during)
            during();
    }

    std::function<void()> during;
    QList<int> waits;

private:
    ManualClock& m_clock;
};

class PagerMacroTest : public ::testing::Test {
protected:
    PagerMacroTest() {
        macros.Init(database.db());
        macros.Load();
        pagerLine.open("2");
        pagerUnit.TestAndOpenOutgoingPort("2");
        dsdLine.open("1");
        trigger.setDsdPort("1");
        trigger.setPageSentSign([this](bool visible) { signs << visible; });
    }

    // Adds an enabled macro and returns its ID.
    qint32 addMacro(const QString& caption, const QString& text, const QString& capCode,
                    qint16 device, qint16 callPoint, qint16 activateOn = 0) {
        const int position = macros.Add(true, caption, text, "", capCode, device, callPoint);
        clsPagerMacroItem& macro = macros.Items(position);
        macro.setActivateTrigger1On(activateOn);
        macros.Save();
        return macro.ID();
    }

    TestDatabase database;
    clsPagerMacro macros;
    ManualClock clock{QDateTime(QDate(2026, 12, 7), QTime(10, 0, 0))};
    FakeSerialLine pagerLine;
    FakeSerialLine dsdLine;
    RecordingReporter reporter;
    QStringList debugLines;
    PagerUnitLink pagerUnit{clock, pagerLine, reporter, {}};
    SteppingPause pause{clock};
    PagerMacroTrigger trigger{macros, pagerUnit, dsdLine, pause,
                              [this](const QString& text) { debugLines << text; }};
    QList<bool> signs;
};

TEST_F(PagerMacroTest, TheCollectionKeepsTheMacrosInIDOrderWithTheirFields) {
    EXPECT_EQ(macros.IndexOfID(1), -1);
    EXPECT_EQ(macros.Add(false, "Open Gate", "OPEN", "two", "123", 1, 12), 0);
    EXPECT_EQ(macros.Add(false, "Close Gate", "", "", "", 0, 0), 1);
    EXPECT_EQ(macros.Count(), 2);

    clsPagerMacro fresh;
    fresh.Init(database.db());
    fresh.Load();
    ASSERT_EQ(fresh.Count(), 2);
    const clsPagerMacroItem& open = fresh.Items(0);
    EXPECT_FALSE(open.Enabled());
    EXPECT_EQ(open.DisplayAs(), "Open Gate");
    EXPECT_EQ(open.Macro1(), "OPEN");
    EXPECT_EQ(open.Macro2(), "two");
    EXPECT_EQ(open.PagerID(), "123");
    EXPECT_EQ(open.SendToDevice(), 1);
    EXPECT_EQ(open.MacroCallPointTrigger1(), 12);
    EXPECT_EQ(open.ActivateTrigger1On(), 0);
    EXPECT_EQ(open.ActivateTrigger2On(), 0);
    const qint32 openID = open.ID();
    const qint32 closeID = fresh.Items(1).ID();
    EXPECT_GT(closeID, openID);
    EXPECT_EQ(fresh.IndexOfID(closeID), 1);
    EXPECT_EQ(fresh.ItemsByID(closeID).DisplayAs(), "Close Gate");
    EXPECT_LT(fresh.IndexOfID(closeID + 50), 0);

    fresh.Items(1).setMacro1("SHUT");
    fresh.Items(0).setEnabled(true);
    fresh.Save();
    macros.Load();
    EXPECT_EQ(macros.Items(1).Macro1(), "SHUT");
    EXPECT_TRUE(macros.Items(0).Enabled());
}

TEST_F(PagerMacroTest, NullColumnsReadAsAPagerUnitMacroWithoutTrigger) {
    database.execute("INSERT INTO PagerMacro (IsEnabled, ToolbarDisplayAs, Macro1, Macro2) "
                     "VALUES (1, 'Volume Up', 'UP', '')");
    macros.Load();
    const clsPagerMacroItem& macro = macros.Items(0);
    EXPECT_EQ(macro.PagerID(), "");
    EXPECT_EQ(macro.SendToDevice(), 1);
    EXPECT_EQ(macro.MacroCallPointTrigger1(), 0);
    EXPECT_EQ(macro.ActivateTrigger1On(), 0);
}

TEST_F(PagerMacroTest, APagerUnitMacroIsQueuedAsAPageBehindTheOthersAndWaitsASecond) {
    pagerUnit.SendToPagerUnit("900", "earlier page", "Night staff");
    const qint32 id = addMacro("Open Gate", "OPEN", "123", 1, 0);
    trigger.TriggerPagerMacro(id);
    EXPECT_EQ(pagerUnit.PageFIFO().pokeQueue(), "CA900 3 earlier page\r,CA123 3 OPEN\r,");
    EXPECT_THAT(pause.waits, ElementsAre(1));
    EXPECT_THAT(signs, ElementsAre(true, false));
    EXPECT_THAT(dsdLine.writes, IsEmpty());
}

TEST_F(PagerMacroTest, APagerUnitMacroWithoutTextOrCapCodeStillSendsItsCommand) {
    trigger.TriggerPagerMacro(addMacro("Empty", "", "", 1, 0));
    EXPECT_EQ(pagerUnit.PageFIFO().Front()->command, "CA 3 \r");
}

TEST_F(PagerMacroTest, ADsdMacroIsWrittenRawToTheDsdLine) {
    trigger.TriggerPagerMacro(addMacro("Gate", "ABC", "123", 0, 0));
    EXPECT_EQ(dsdLine.written(), "ABC");
    EXPECT_THAT(debugLines, ElementsAre("Comm1: 'ABC'"));
    EXPECT_EQ(pagerUnit.PageFIFO().Count(), 0);
    EXPECT_THAT(pause.waits, IsEmpty());
    EXPECT_THAT(signs, IsEmpty());
}

TEST_F(PagerMacroTest, ADsdMacroOnAClosedDsdLineDoesNothing) {
    dsdLine.close();
    trigger.TriggerPagerMacro(addMacro("Gate", "ABC", "", 0, 0));
    EXPECT_THAT(dsdLine.writes, IsEmpty());
    EXPECT_THAT(debugLines, IsEmpty());
}

TEST_F(PagerMacroTest, DisabledAndUnknownMacrosNeverFire) {
    macros.Add(false, "Open Gate", "OPEN", "", "123", 1, 12);
    const qint32 id = macros.Items(0).ID();
    trigger.TriggerPagerMacro(id);
    trigger.TriggerPagerMacro(id + 7);
    trigger.triggerCallPointMacros(12, 0);
    EXPECT_EQ(pagerUnit.PageFIFO().Count(), 0);
    EXPECT_THAT(signs, IsEmpty());
}

TEST_F(PagerMacroTest, CallPointTriggersFireOnTheirCallOrOnTheirCancel) {
    addMacro("Open Gate", "OPEN", "123", 1, 12, 0);
    addMacro("Close Gate", "CLOSE", "123", 1, 12, 1);
    addMacro("Other point", "OTHER", "123", 1, 13, 0);
    addMacro("Gate DSD", "DSDOPEN", "", 0, 12, 0);

    trigger.triggerCallPointMacros(12, 0);
    EXPECT_EQ(pagerUnit.PageFIFO().pokeQueue(), "CA123 3 OPEN\r,");
    EXPECT_EQ(dsdLine.written(), "DSDOPEN");

    trigger.triggerCallPointMacros(12, 1);
    EXPECT_EQ(pagerUnit.PageFIFO().pokeQueue(), "CA123 3 OPEN\r,CA123 3 CLOSE\r,");
    EXPECT_EQ(dsdLine.written(), "DSDOPEN");
}

TEST_F(PagerMacroTest, ACallPointNumberedZeroFiresNoMacroWithoutTrigger) {
    addMacro("Open Gate", "OPEN", "123", 1, 0, 0);
    trigger.triggerCallPointMacros(0, 0);
    EXPECT_EQ(pagerUnit.PageFIFO().Count(), 0);
}

TEST_F(PagerMacroTest, EventsRunningInsideTheWaitDoNotDisturbTheFiring) {
    addMacro("First", "ONE", "123", 1, 12);
    const qint32 nestedID = addMacro("Nested", "NESTED", "456", 1, 0);
    addMacro("Second", "TWO", "123", 1, 12);

    int waitsSeen = 0;
    pause.during = [&] {
        if (++waitsSeen != 1)
            return;
        // A tick writes the queued command, the settings window's close reloads the macros,
        // and the toolbar fires another macro, all inside the first macro's second.
        pagerUnit.SendNextQueuedPage(false, 8);
        macros.Load();
        macros.Items(macros.Count() - 1);
        trigger.TriggerPagerMacro(nestedID);
    };
    trigger.triggerCallPointMacros(12, 0);

    EXPECT_THAT(pagerLine.writes, ElementsAre("CA123 3 ONE\r"));
    EXPECT_EQ(pagerUnit.PageFIFO().pokeQueue(), "CA456 3 NESTED\r,CA123 3 TWO\r,");
    EXPECT_THAT(pause.waits, ElementsAre(1, 1, 1));
    EXPECT_THAT(signs, ElementsAre(true, true, false, false, true, false));
}

} // namespace
