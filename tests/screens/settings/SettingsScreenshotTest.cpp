// Pictures of the five pages for a look by eye. They land in $VELMORA_SCREENSHOT_DIR, or in the
// build's screenshots folder.
#include "SettingsFixture.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTabWidget>

namespace {

using SettingsScreenshotTest = SettingsFixture;

TEST_F(SettingsScreenshotTest, EachPage) {
    QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath() + "/../screenshots";
    QDir().mkpath(folder);
    frmSettings& settings = open();
    settings.show();
    auto* tabs = settings.findChild<QTabWidget*>("tabSelection");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const QString key = tabs->tabBar()->tabData(i).toString();
        EXPECT_TRUE(settings.grab().save(QDir(folder).filePath("settings-" + key + ".png")));
    }
}

} // namespace
