#include "AdministratorMode.h"
#include "ShellFixture.h"

#include <QIcon>
#include <QImage>
#include <QSystemTrayIcon>

namespace {

class DesktopIdentityTest : public ShellFixture {};

// The icon's blue tile (#1f5f99) and white bell.
bool showsTheBell(const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    int tile = 0;
    int bell = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            tile += qAbs(c.red() - 0x1f) < 24 && qAbs(c.green() - 0x5f) < 24 &&
                    qAbs(c.blue() - 0x99) < 24;
            bell += c.red() > 230 && c.green() > 230 && c.blue() > 230;
        }
    }
    // At 16 px both still cover a good part of the picture.
    return tile >= size * size / 5 && bell >= size * size / 8;
}

TEST_F(DesktopIdentityTest, TheWindowAndTheTrayShowVelmorasOwnIconLegibleAt16Pixels) {
    loadWindow();
    EXPECT_TRUE(showsTheBell(window->windowIcon(), 16));
    EXPECT_TRUE(showsTheBell(window->windowIcon(), 64));
    const auto* tray = window->findChild<QSystemTrayIcon*>();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->icon().cacheKey(), window->windowIcon().cacheKey());
}

TEST_F(DesktopIdentityTest, TheDemosCaptionSaysDemoInBothModes) {
    loadWindow();
    window->markAsDemo();
    EXPECT_EQ(window->windowTitle(), "Velmora Demo");
    prompt.inputAnswers.push_back("secret");
    window->toggleAdministratorMode();
    ASSERT_TRUE(AdministratorMode::isOn());
    EXPECT_EQ(window->windowTitle(), "Velmora Demo - Administrator Mode");
    window->toggleAdministratorMode();
    EXPECT_EQ(window->windowTitle(), "Velmora Demo");
}

} // namespace
