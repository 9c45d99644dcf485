#include "RememberedValues.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// The test process has a store of its own in a temporary folder; each test starts it empty.
class RememberedValuesTest : public ::testing::Test {
protected:
    void SetUp() override { store().clear(); }
    void TearDown() override { store().clear(); }
    static QSettings& store() {
        static QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Velmora",
                                  "Velmora");
        settings.sync();
        return settings;
    }
    QString storeText() const {
        QFile file(store().fileName());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
};

TEST_F(RememberedValuesTest, TheStoreIsTheVelmoraFileOfTheUsersConfigFolder) {
    EXPECT_EQ(store().fileName(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velmora/Velmora.conf");
}

TEST_F(RememberedValuesTest, PortsReadTheDefaultUntilSaved) {
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "1");
    EXPECT_EQ(RememberedValues::GetRememberedPort(1, "2"), "2");
    RememberedValues::SaveRememberedPort(0, "5");
    RememberedValues::SaveRememberedPort(1, "/dev/ttyUSB0");
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "5");
    EXPECT_EQ(RememberedValues::GetRememberedPort(1, "2"), "/dev/ttyUSB0");
    const QString text = storeText();
    EXPECT_TRUE(text.contains("[Settings]"));
    EXPECT_TRUE(text.contains("DSDCommPort=5"));
    EXPECT_TRUE(text.contains("PagerCommPort=/dev/ttyUSB0"));
}

TEST_F(RememberedValuesTest, BooleansAreStoredAsTrueAndFalse) {
    EXPECT_FALSE(RememberedValues::IsDeveloperMode());
    RememberedValues::setBool("Remember", "IsDeveloperMode", true);
    EXPECT_TRUE(RememberedValues::IsDeveloperMode());
    EXPECT_TRUE(storeText().contains("IsDeveloperMode=True"));
    RememberedValues::setBool("Remember", "FirstTimeToSystemTray", false);
    EXPECT_FALSE(RememberedValues::getBool("Remember", "FirstTimeToSystemTray", true));
    EXPECT_TRUE(storeText().contains("FirstTimeToSystemTray=False"));
    RememberedValues::setValue("Remember", "IsDeveloperMode", "nonsense");
    EXPECT_FALSE(RememberedValues::IsDeveloperMode()) << "an unreadable switch stays off";
    RememberedValues::setValue("Remember", "IsDeveloperMode", "-1");
    EXPECT_TRUE(RememberedValues::IsDeveloperMode());
}

TEST_F(RememberedValuesTest, SectionsWithSpacesRoundTrip) {
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "Top", "-1"), "-1");
    RememberedValues::setValue("Position Main Form", "Top", "120");
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "Top", "-1"), "120");
    EXPECT_EQ(RememberedValues::getValue("Position Main Form", "Left", "7"), "7");
}

} // namespace
