#include "PageTileList.h"

#include <gmock/gmock.h>

namespace {

QString runningTimeAfter(qint64 secondsSinceStart) {
    PageTile tile;
    tile.UpdateRunningTime(secondsSinceStart);
    return tile.RunningTimeLine();
}

TEST(PageTile, ANewTileShowsNoPagerGroupsAndNothingElse) {
    const PageTile tile;
    EXPECT_EQ(tile.SubMessage(), "No Active Pager Groups");
    EXPECT_EQ(tile.CallPointNumber(), "");
    EXPECT_EQ(tile.LastPagedLine(), "");
    EXPECT_EQ(tile.RunningTimeLine(), "");
    EXPECT_FALSE(tile.DatePageClosed().isValid());
    EXPECT_FALSE(tile.Selected());
    EXPECT_EQ(tile.BackColor(), PageTileColor::InfoBackground);
}

TEST(PageTile, TheCallLengthCountsTheStartingSecondAndNeverWrapsTheMinutes) {
    EXPECT_EQ(runningTimeAfter(6), "Call length 0:07");
    EXPECT_EQ(runningTimeAfter(58), "Call length 0:59");
    EXPECT_EQ(runningTimeAfter(60), "Call length 1:01");
    EXPECT_EQ(runningTimeAfter(99), "Call length 1:40");
    EXPECT_EQ(runningTimeAfter(3724), "Call length 62:05");
    EXPECT_EQ(runningTimeAfter(-30), "Call length 0:00");
}

TEST(PageTile, AClosedCallReadsCancelledAndAResumedCallSaysSo) {
    PageTile tile;
    tile.setResumed(true);
    tile.UpdateRunningTime(10);
    EXPECT_EQ(tile.RunningTimeLine(), "Call length 0:11, resumed after a restart");
    tile.setDatePageClosed(QDateTime(QDate(2026, 12, 7), QTime(10, 0, 15)));
    tile.UpdateRunningTime(20);
    EXPECT_EQ(tile.RunningTimeLine(), "Cancelled");
}

TEST(PageTile, TheLastPagedTimeShowsOnTheThirdLine) {
    PageTile tile;
    tile.setLastPagedDateTime(QDateTime(QDate(2026, 12, 7), QTime(21, 5, 9)));
    EXPECT_EQ(tile.LastPagedLine(), "Group last paged 9:05 PM");
}

TEST(PageTile, EachGroupIsReportedOnceWhateverItsLetterCase) {
    PageTile tile;
    EXPECT_TRUE(tile.AddSentToPagers("Night staff"));
    EXPECT_FALSE(tile.AddSentToPagers("Night staff"));
    EXPECT_FALSE(tile.AddSentToPagers("NIGHT STAFF"));
    EXPECT_TRUE(tile.AddSentToPagers("Day staff"));
}

TEST(PageTile, TheFixedColoursAreTheTicksColours) {
    EXPECT_EQ(pageTileRgb(PageTileColor::Closed), 0xE68080u);
    EXPECT_EQ(pageTileRgb(PageTileColor::PageSent), 0xAAFCA0u);
    EXPECT_EQ(pageTileRgb(PageTileColor::Selected), 0xC0C0FFu);
}

class PageTileListTest : public ::testing::Test {
protected:
    // Tiles for the given numbers, in order; an empty text is a free tile, as a dropped call
    // leaves it.
    void fill(const QStringList& numbers) {
        for (int i = 0; i < numbers.size(); ++i) {
            PageTile& tile = tiles.Item(tiles.GetPageTile("slot" + QString::number(i)));
            tile.setCallPointNumber("slot" + QString::number(i));
            tile.setMessage("Message " + numbers[i]);
            tile.setVisible(true);
        }
        for (int i = 0; i < numbers.size(); ++i)
            tiles.Item(i).setCallPointNumber(numbers[i]);
    }
    QStringList numbers() const {
        QStringList result;
        for (int i = 0; i < tiles.Count(); ++i)
            result << tiles.Item(i).CallPointNumber();
        return result;
    }

    PageTileList tiles;
};

TEST_F(PageTileListTest, ACallKeepsItsTileAndANewCallTakesTheFirstFreeOne) {
    fill({"130", "", "140"});
    EXPECT_EQ(tiles.FindPageTile("140"), 2);
    EXPECT_EQ(tiles.FindPageTile("150"), -1);
    EXPECT_EQ(tiles.GetPageTile("130"), 0);

    tiles.Item(1).setSubMessage("Paged group 'Night staff': Anna");
    tiles.Item(1).setLastPagedDateTime(QDateTime(QDate(2026, 12, 7), QTime(10, 0)));
    EXPECT_EQ(tiles.GetPageTile("150"), 1);
    EXPECT_EQ(tiles.Item(1).SubMessage(), "No Active Pager Groups");
    EXPECT_EQ(tiles.Item(1).LastPagedLine(), "");

    tiles.Item(1).setCallPointNumber("150");
    EXPECT_EQ(tiles.GetPageTile("160"), 3);
    EXPECT_EQ(tiles.Count(), 4);
}

TEST_F(PageTileListTest, CompactingMovesTheCallsUpOverTheGapsAndHidesTheFreeTiles) {
    fill({"130", "", "140", "150"});
    tiles.Select(2);
    tiles.CompactPageTiles();
    EXPECT_EQ(numbers(), QStringList({"130", "140", "150", ""}));
    // The whole tile follows its call.
    EXPECT_EQ(tiles.Item(1).Message(), "Message 140");
    EXPECT_TRUE(tiles.Item(1).Selected());
    EXPECT_FALSE(tiles.Item(2).Selected());
    EXPECT_TRUE(tiles.Item(2).Visible());
    EXPECT_FALSE(tiles.Item(3).Visible());
}

TEST_F(PageTileListTest, OnePassClosesEachGapByOneTile) {
    fill({"", "", "130"});
    tiles.CompactPageTiles();
    EXPECT_EQ(numbers(), QStringList({"", "130", ""}));
    EXPECT_FALSE(tiles.Item(0).Visible());
    tiles.CompactPageTiles();
    EXPECT_EQ(numbers(), QStringList({"130", "", ""}));
}

TEST_F(PageTileListTest, OneTileAtATimeIsSelected) {
    fill({"130", "140"});
    tiles.Select(0);
    tiles.Select(1);
    EXPECT_FALSE(tiles.Item(0).Selected());
    EXPECT_TRUE(tiles.Item(1).Selected());
}

} // namespace
