// Pictures of the windows as a care worker sees them, for a look by eye. They land in
// $VELMORA_SCREENSHOT_DIR, or in the build's screenshots folder.
#include "ShellFixture.h"
#include "ctlPage.h"
#include "frmAdminPassword.h"
#include "frmDebug.h"
#include "frmQueueView.h"
#include "frmSetComPorts.h"

#include "DebugLog.h"

#include <QApplication>
#include <QDir>
#include <QImage>

namespace {

class ScreenshotTest : public ShellFixture {
protected:
    static QString folder() {
        QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath() + "/../screenshots";
        QDir().mkpath(dir);
        return dir;
    }

    static void save(QWidget& widget, const QString& name) {
        widget.show();
        QApplication::processEvents();
        ASSERT_TRUE(widget.grab().save(QDir(folder()).filePath(name + ".png")));
    }

    void addCallPoint(const QString& number, const QString& name, const QString& first,
                      const QString& surname, int groupId) {
        database.execute("INSERT INTO Residents (Firstname, Surname, RoomID) VALUES (?, ?, 0)",
                         {first, surname});
        const int resident = database.scalar("SELECT last_insert_rowid()").toInt();
        database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                         "CurrentResident) VALUES (?, ?, 0, ?)",
                         {number, name, resident});
        const int callPoint = database.scalar("SELECT last_insert_rowid()").toInt();
        if (groupId > 0)
            database.execute(
                "INSERT INTO CallPointsPagerGroups (CallPointId, PagerGroupId) VALUES (?, ?)",
                {callPoint, groupId});
    }
};

TEST_F(ScreenshotTest, MainWindowWithThreeCalls) {
    database.execute("INSERT INTO PagerGroup (Name, PageInterval, MaximumRepageNumber, Enabled, "
                     "IsScheduled) VALUES ('Night staff', 120, 3, 1, 0)");
    const int group = database.scalar("SELECT last_insert_rowid()").toInt();
    database.execute("INSERT INTO Pagers (Number, UserName, CapCode, PagerGroupID, Enabled) "
                     "VALUES (7, 'Anna', '1234567', ?, 1), (8, '', '1234568', ?, 1)",
                     {group, group});
    addCallPoint("0130", "Room 12", "Mary", "Smith", 0);
    addCallPoint("0131", "Room 14", "John", "Brown", 0);
    addCallPoint("0140", "Lounge", "", "", group);
    loadWindow();
    window->resize(760, 620);
    call("NN0130\r");
    call("NN0131\r");
    tick(40);
    call("NC0131\r");
    call("NN0140\r");
    save(*window, "main-window");

    // What the nurse at the desk reads: three tiles, the cancelled one red, the paged one green,
    // each drawn in its own colour.
    const QImage shot = window->grab().toImage();
    const std::vector<ctlPage*>& tiles = window->activePages();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->lines().value(0), "Respond to Room 12: Mary Smith");
    EXPECT_EQ(tiles[0]->lines().value(1), "No Active Pager Groups");
    EXPECT_EQ(tiles[0]->backColor(), ctlPage::infoBackground());
    EXPECT_EQ(tiles[1]->lines().value(0), "Respond to Room 14: John Brown");
    EXPECT_EQ(tiles[1]->lines().value(3), "Cancelled");
    EXPECT_EQ(tiles[1]->backColor(), ctlPage::colorOf(PageTileColor::Closed));
    EXPECT_EQ(tiles[2]->lines().value(1), "Paged group 'Night staff': Anna, #8");
    EXPECT_EQ(tiles[2]->backColor(), ctlPage::colorOf(PageTileColor::PageSent));
    for (ctlPage* tile : tiles) {
        EXPECT_TRUE(tile->isVisible());
        // Inside the tile's frame, left of its text.
        EXPECT_EQ(shot.pixelColor(tile->mapTo(window.get(), QPoint(4, tile->height() - 5))),
                  tile->backColor());
    }
}

TEST_F(ScreenshotTest, FirstRunWindows) {
    frmAdminPassword password(prompt);
    save(password, "first-run-password");
    frmSetComPorts ports(prompt);
    save(ports, "first-run-ports");
}

TEST_F(ScreenshotTest, DebugWindowAndQueueView) {
    loadWindow();
    DebugLog::setDebugMode(true);
    frmDebug debug;
    WriteDebugLine("NN0130");
    WriteDebugLine("Paging Anna: Go to Room 12 Patient Mary Smith");
    save(debug, "debug-window");
    DebugLog::setDebugMode(false);

    call("NN0130\r");
    engine->pagerUnit().SendToPagerQueue("CA1234567 3 Paging Anna: Go to Room 12\r");
    frmQueueView view(clock, [](qint64) {});
    view.Init(&engine->queue(), &engine->pageFIFO());
    save(view, "queue-view");
}

} // namespace
