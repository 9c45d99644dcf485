#include "DemoHome.h"
#include "SerialDeviceEnd.h"
#include "SimulatedUnits.h"
#include "TestDatabase.h"
#include "frmSimulator.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SimulatorWindowTest : public ::testing::Test {
protected:
    SimulatorWindowTest() { DemoHome::fill(database.db(), QDateTime::currentDateTime()); }

    TestDatabase database;
    SimulatedUnits units;
};

TEST_F(SimulatorWindowTest, ACallPointButtonCallsAndPressedAgainCancels) {
    ASSERT_TRUE(units.isValid()) << units.errorString().toStdString();
    frmSimulator window(database.db(), units);
    ASSERT_EQ(window.callPointButtons().size(), size_t(DemoHome::CallPointCount));
    QPushButton* room1 = window.findChild<QPushButton*>("cmdCallPoint0101");
    ASSERT_NE(room1, nullptr);
    EXPECT_TRUE(room1->text().startsWith("Room 1\n"));
    ASSERT_NE(window.findChild<QPushButton*>("cmdCallPoint0302"), nullptr);

    SerialDeviceEnd dsd(units.dsdDevice());
    ASSERT_TRUE(dsd.isOpen());
    room1->click();
    EXPECT_TRUE(room1->isChecked());
    EXPECT_EQ(dsd.receive(7), "NN0101\r");
    room1->click();
    EXPECT_FALSE(room1->isChecked());
    EXPECT_EQ(dsd.receive(7), "NC0101\r");
}

TEST_F(SimulatorWindowTest, ThePagerUnitDisplayShowsEveryCommandWithItsTime) {
    ASSERT_TRUE(units.isValid()) << units.errorString().toStdString();
    frmSimulator window(database.db(), units);
    SerialDeviceEnd pagerUnit(units.pagerUnitDevice());
    ASSERT_TRUE(pagerUnit.isOpen());
    ASSERT_TRUE(pagerUnit.send("CA1001 3 Paging Anna: Go to Room 1\rCA1002 3 Cancelled: Room 1\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pagerUnitLines().size() == 2; }, 3000));
    const QStringList lines = window.pagerUnitLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(QTime::fromString(lines[0].left(8), "HH:mm:ss").isValid());
    EXPECT_EQ(lines[0].mid(9), "CA1001 3 Paging Anna: Go to Room 1<cr>");
    EXPECT_EQ(lines[1].mid(9), "CA1002 3 Cancelled: Room 1<cr>");
}

} // namespace
