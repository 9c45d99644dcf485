// velmora --demo as an evaluator starts it, on a virtual X screen beside a configured
// installation: a call point pressed in the simulator window is paged on the simulated pager unit
// and shows its tile on the main window, and the installation's database and per-user store are
// left exactly as they were.
#include "PageTile.h"
#include "XvfbProgramTest.h"
#include "ctlPage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// A tile of at least this many pixels in one colour is seen; text and edges take the rest.
constexpr int TilePixels = 5000;
const QString SimulatorTitle = QStringLiteral("Velmora Demo - Simulator");

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DemoModeTest : public XvfbProgramTest {
protected:
    DemoModeTest() { QDir(folder.filePath(".")).mkpath("data"); }

    void startDemo() {
        QProcessEnvironment env;
        env.insert("XDG_DATA_HOME", folder.filePath("data"));
        startOnScreen("1280x1024x24", {"--demo"}, env);
    }

    // xdotool on the program's display, once it is known; true when it succeeded.
    bool xdotool(const QStringList& arguments) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLocal8Bit(display(20000)));
        env.insert("XAUTHORITY", folder.filePath("Xauthority"));
        tool.setProcessEnvironment(env);
        tool.start("xdotool", arguments);
        return tool.waitForFinished(20000) && tool.exitCode() == 0;
    }

    // A tile shows, green in the second it pages or in the tile's own colour after it.
    static bool showsTile(const XwdScreen& screen) {
        return screen.count(pageTileRgb(PageTileColor::PageSent)) >= TilePixels ||
               screen.count(ctlPage::infoBackground().rgb()) >= TilePixels;
    }

    // Reads the program's output until a line contains `text`.
    bool waitForOutput(const QString& text, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            while (xvfb.canReadLine()) {
                if (QString::fromLocal8Bit(xvfb.readLine()).contains(text))
                    return true;
            }
            xvfb.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 500)));
        }
        return false;
    }
};

TEST_F(DemoModeTest, APressedCallPointIsPagedAndShownWhileTheInstallationStaysUntouched) {
    const QByteArray database = contentOf(folder.filePath("app/Devadod.mdb"));
    const QByteArray store = contentOf(folder.filePath("config/Velmora/Velmora.conf"));
    ASSERT_FALSE(database.isEmpty());
    ASSERT_TRUE(store.contains("DSDCommPort=5"));

    startDemo();
    ASSERT_TRUE(xdotool({"search", "--sync", "--name", SimulatorTitle}))
        << "the simulator window never showed";
    ASSERT_TRUE(xdotool({"search", "--sync", "--name", "^Velmora Demo$"}))
        << "the main window's caption does not say Demo";
    EXPECT_FALSE(waitForScreen(showsTile, 1500)) << "a tile before any call";

    // The first call point, Room 1, has the focus: the space bar presses it.
    ASSERT_TRUE(
        xdotool({"search", "--name", SimulatorTitle, "windowfocus", "--sync", "key", "space"}));
    EXPECT_TRUE(waitForOutput(
        "CA3001 3 Paging Helen (manager): Go to Room 1 Patient Mary Smith<cr>", 15000))
        << "the simulated pager unit never received the page";
    EXPECT_TRUE(waitForScreen(showsTile, 5000)) << "no tile of the call on the main window";

    signalVelmora(SIGTERM);
    ASSERT_TRUE(xvfb.waitForFinished(15000));
    EXPECT_EQ(xvfb.exitCode(), 0) << xvfb.readAllStandardError().toStdString();

    EXPECT_EQ(contentOf(folder.filePath("app/Devadod.mdb")), database);
    EXPECT_FALSE(QFile::exists(folder.filePath("app/Devadod.mdb-wal")));
    EXPECT_EQ(contentOf(folder.filePath("config/Velmora/Velmora.conf")), store);
    EXPECT_TRUE(
        QDir(folder.comFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
    // The demo kept everything of its own in the user's data folder.
    const QString demo = folder.filePath("data/Velmora/Velmora/Demo");
    EXPECT_TRUE(QFile::exists(demo + "/Devadod.mdb"));
    EXPECT_TRUE(contentOf(demo + "/config/Velmora/Velmora.conf").contains("DSDCommPort=/dev/pts/"));
}

} // namespace
