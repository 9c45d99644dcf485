// A picture of the window on a small home, for a look by eye. It lands in
// $VELMORA_SCREENSHOT_DIR, or in the build's screenshots folder.
#include "CallPointsFixture.h"

#include <QApplication>
#include <QDir>

namespace {

using PictureTest = CallPointsFixture;

TEST_F(PictureTest, FortyCallPointsAndFourGroups) {
    const qint32 ann = addResident("Ann", "Smith");
    addResident("Bob", "Jones");
    const qint32 day = addGroup("Day staff");
    const qint32 night = addGroup("Night staff");
    database.execute("UPDATE PagerGroup SET IsScheduled = 1, ScheduleStartTime = '20:00:00', "
                     "ScheduleEndTime = '08:00:00' WHERE ID = ?",
                     {night});
    const qint32 nurses = addGroup("Nurses");
    addGroup("Maintenance");
    for (int i = 1; i <= 40; ++i) {
        const QString room = i % 8 == 0 ? "Lounge " : i % 3 == 0 ? "Bathroom " : "Room ";
        const qint32 id = addCallPoint(QString::number(i).rightJustified(4, '0'),
                                       room + QString::number(i), i == 2, i == 2 ? ann : 0);
        link(id, day);
        if (i % 2 == 0)
            link(id, night);
        if (i == 2)
            link(id, nurses);
    }
    openWindow();
    window->resize(720, 520);
    // Three call points, of which one pages the nurses.
    lvItems()->topLevelItem(1)->setSelected(true);
    lvItems()->topLevelItem(2)->setSelected(true);
    QApplication::processEvents();

    QString dir = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(window->grab().save(QDir(dir).filePath("frmCallPoints.png")));
}

} // namespace
