// The windowed program as a care home runs it, on a virtual X screen: velmora-sim presses a call
// point, the page arrives on the pager line and the call's tile shows on the screen until the
// cancel has been shown in red.
#include "PageTile.h"
#include "SimulatorProcess.h"
#include "XvfbProgramTest.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The colour of the "Active Pages" caption: the window is on the screen.
const QRgb CaptionColour = qRgb(52, 73, 94);
// A tile of at least this many pixels in one colour is seen; text and edges take the rest.
constexpr int TilePixels = 5000;

class WindowedPagingTest : public XvfbProgramTest {
protected:
    void startVelmora() { startOnScreen("1024x768x24", {}); }

    static bool shows(const XwdScreen& screen, PageTileColor color) {
        return screen.count(pageTileRgb(color)) >= TilePixels;
    }

    // Reads the simulator's lines until one contains `text`.
    bool waitForPagerLine(SimulatorProcess& sim, const QString& text, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (sim.nextLine(int(deadline.remainingTime())).contains(text))
                return true;
        }
        return false;
    }
};

TEST_F(WindowedPagingTest, ACallPointPressedIsPagedAndItsTileShowsUntilTheCancelHasBeenSeen) {
    SimulatorProcess sim({"--dir", folder.comFolder(), "--dsd", "5", "--pager", "6"});
    ASSERT_TRUE(sim.nextLine(5000).startsWith("velmora-sim: DSD on"));
    startVelmora();
    ASSERT_TRUE(waitForScreen(
        [](const XwdScreen& screen) { return screen.count(CaptionColour) > 2000; }, 30000))
        << "the main window never showed";
    EXPECT_FALSE(waitForScreen(
        [](const XwdScreen& screen) { return shows(screen, PageTileColor::PageSent); }, 1000));

    sim.type("NN0130");
    EXPECT_TRUE(
        waitForPagerLine(sim, "CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith<cr>", 15000));
    EXPECT_TRUE(waitForScreen(
        [](const XwdScreen& screen) { return shows(screen, PageTileColor::PageSent); }, 5000))
        << "no tile of the paged call on the screen";

    sim.type("NC0130");
    EXPECT_TRUE(waitForPagerLine(sim, "CA1001 3 Cancelled: Room 12<cr>", 15000));
    EXPECT_TRUE(waitForScreen(
        [](const XwdScreen& screen) { return shows(screen, PageTileColor::Closed); }, 5000))
        << "the cancelled call's tile never turned red";
    EXPECT_TRUE(waitForScreen(
        [](const XwdScreen& screen) {
            return screen.count(pageTileRgb(PageTileColor::Closed)) == 0 &&
                   screen.count(pageTileRgb(PageTileColor::PageSent)) == 0;
        },
        15000))
        << "the cancelled call's tile stayed on the screen";

    // A log-off ends the program as the tray's exit command does.
    signalVelmora(SIGTERM);
    ASSERT_TRUE(xvfb.waitForFinished(15000));
    EXPECT_EQ(xvfb.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(xvfb.exitCode(), 0) << xvfb.readAllStandardError().toStdString();
}

} // namespace
