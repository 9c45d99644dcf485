// A picture of the window as an administrator sees it, for a look by eye. It lands in
// $VELMORA_SCREENSHOT_DIR, or in the build's screenshots folder.
#include "PagersFixture.h"

#include <QApplication>
#include <QDir>

namespace {

using PagersScreenshotTest = PagersFixture;

TEST_F(PagersScreenshotTest, ThreeGroupsTwoSchedulesAndEightPagers) {
    const qint32 day = addGroup("Day carers");
    const qint32 night = addGroup("Night staff");
    // Switched off: it pages nobody, so the hours the two schedules leave open show red.
    const qint32 nurses = addGroup("Nurses on call", false);
    scheduleGroup(day, "07:00:00", "19:30:00");
    scheduleGroup(night, "21:00:00", "06:00:00");
    addPager(11, day, "1200011", "Anna");
    addPager(12, day, "1200012", "Ben");
    addPager(13, day, "", "Chloe");
    addPager(21, night, "1200021", "Dora");
    addPager(22, night, "1200022", "Emil");
    addPager(31, nurses, "1200031", "Fay");
    addPager(32, nurses, "1200032", "Gus");
    addPager(33, nurses, "1200033");
    clock.set(QDateTime(QDate(2026, 12, 7), QTime(20, 15)));
    open();
    window->resize(820, 600);
    select("G" + QString::number(night));
    QApplication::processEvents();

    QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath("frmPagers.png")));
}

} // namespace
