#include "SettingsFixture.h"

#include "DebugLog.h"
#include "RememberedValues.h"
#include "SerialPortChoice.h"
#include "TimeOfDay.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using SettingsWindowTest = SettingsFixture;

TEST_F(SettingsWindowTest, OpensOnTheAboutPageWithTheStoredSettings) {
    open();
    auto* tabs = field<QTabWidget>("tabSelection");
    ASSERT_EQ(tabs->count(), 7);
    QStringList captions, keys;
    for (int i = 0; i < tabs->count(); ++i) {
        captions << tabs->tabText(i);
        keys << tabs->tabBar()->tabData(i).toString();
    }
    EXPECT_EQ(captions, QStringList({"About", "Settings", "Communications", "Messaging",
                                     "Control Macros", "Browser", "Group"}));
    EXPECT_EQ(keys, QStringList({"about", "settings", "communications", "messaging", "pagermacros",
                                 "browser", "group"}));
    EXPECT_EQ(tabs->currentWidget()->objectName(), "picSelection_0");
    window->showPage("messaging");
    EXPECT_EQ(tabs->currentWidget()->objectName(), "picSelection_3");

    EXPECT_EQ(window->windowTitle(), "Settings");
    EXPECT_EQ(field<QLabel>("lblProductName")->text(), "Velmora");
    EXPECT_EQ(field<QLabel>("lblVersionNumber")->text(), "1.2.3");
    EXPECT_EQ(field<QLineEdit>("txtMessageWorkstation")->text(), "Respond to %CN: %RF %RS");
    EXPECT_EQ(field<QLineEdit>("txtMessagePager")->text(), "Paging %PU: Go to %CN Patient %RF %RS");
    EXPECT_EQ(field<QLineEdit>("txtMessagePagerCancelled")->text(), "Cancelled: %CN");
    EXPECT_TRUE(field<QCheckBox>("chkWatchdogEnabled")->isChecked());
    EXPECT_EQ(field<QLineEdit>("txtWatchdogTimeoutValue")->text(), "30");
    EXPECT_TRUE(field<QRadioButton>("optSoundNormalSettings_2")->isChecked());
    EXPECT_TRUE(field<QRadioButton>("optSoundAlertSettings_1")->isChecked());
    EXPECT_FALSE(field<QCheckBox>("chkIgnoreUnnamedCallPoints")->isChecked());
    EXPECT_FALSE(field<QCheckBox>("chkPagerHandshakeSupport")->isChecked());
    EXPECT_EQ(field<QLabel>("lblPagerHandshakeSupport")->text(),
              "Wait 8 seconds before communicating with Pagers");
    EXPECT_EQ(ParseTimeOfDay(field<QLineEdit>("txtScheduleVolUpTime")->text()), QTime(7, 0));
    EXPECT_EQ(ParseTimeOfDay(field<QLineEdit>("txtScheduleVolDownTime")->text()), QTime(21, 30));
    // Nothing remembered yet: the first two ports.
    EXPECT_EQ(field<SerialPortChoice>("txtPort")->port(), "1");
    EXPECT_EQ(field<SerialPortChoice>("txtPagerCommPort")->port(), "2");
}

TEST_F(SettingsWindowTest, CloseDropsTheEditsWhileApplyAndOkStoreThem) {
    open();
    field<QLineEdit>("txtMessagePager")->setText("Go to %CN");
    field<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(stored("MessagePager").toString(), "Paging %PU: Go to %CN Patient %RF %RS");
    // Settings reload whenever the window closes, as well as after Apply.
    EXPECT_EQ(link.settingsReloads, 1);
    EXPECT_EQ(link.macroReloads, 1);

    open();
    field<QLineEdit>("txtMessagePager")->setText("Go to %CN");
    field<QPushButton>("cmdSave")->click();
    EXPECT_EQ(stored("MessagePager").toString(), "Go to %CN");
    EXPECT_EQ(link.settingsReloads, 2);

    field<QLineEdit>("txtMessageWorkstation")->setText("Room %CN");
    field<QPushButton>("cmdOk")->click();
    EXPECT_EQ(stored("MessageWorkstation").toString(), "Room %CN");
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(link.settingsReloads, 4);
    EXPECT_EQ(link.macroReloads, 2);
}

TEST_F(SettingsWindowTest, OptionsAndBoxesStoreWhatIsClicked) {
    open();
    field<QRadioButton>("optSoundNormalSettings_0")->click();
    field<QRadioButton>("optSoundAlertSettings_2")->click();
    field<QCheckBox>("chkIgnoreUnnamedCallPoints")->click();
    field<QCheckBox>("chkWatchdogEnabled")->click();
    auto* handshake = field<QCheckBox>("chkPagerHandshakeSupport");
    auto* waitLine = field<QLabel>("lblPagerHandshakeSupport");
    EXPECT_TRUE(waitLine->isEnabled());
    handshake->click();
    // The wait applies only without the handshake.
    EXPECT_FALSE(waitLine->isEnabled());
    ASSERT_TRUE(window->apply());
    EXPECT_EQ(stored("SoundSettingNormal").toInt(), 0);
    EXPECT_EQ(stored("SoundSettingAlert").toInt(), 2);
    EXPECT_EQ(stored("IgnoreUnnamedCallPoints").toInt(), 1);
    EXPECT_EQ(stored("WatchdogEnabled").toInt(), 0);
    EXPECT_EQ(stored("PageUsesHandshake").toInt(), 1);
    handshake->click();
    EXPECT_TRUE(waitLine->isEnabled());
}

TEST_F(SettingsWindowTest, WatchdogMinutesStoreOnlyANumberAboveZero) {
    open();
    auto* minutes = field<QLineEdit>("txtWatchdogTimeoutValue");
    minutes->setText("12.5");
    minutes->setText("abc");
    EXPECT_EQ(minutes->palette().color(QPalette::Text), QColor(255, 0, 0));
    minutes->setText("0");
    ASSERT_TRUE(window->apply());
    EXPECT_DOUBLE_EQ(stored("WatchdogMinuteValue").toDouble(), 12.5);
}

TEST_F(SettingsWindowTest, VolumeTimesTakeOnlyTheirKeysAndStoreOnlyAValidTime) {
    open();
    auto* up = field<QLineEdit>("txtScheduleVolUpTime");
    auto* down = field<QLineEdit>("txtScheduleVolDownTime");

    up->clear();
    QTest::keyClicks(up, "22:00 PM");
    EXPECT_EQ(up->text(), "22:00");
    EXPECT_EQ(up->palette().color(QPalette::Text), QColor(Qt::black));

    // A red text is not stored.
    down->setText("25:00");
    EXPECT_EQ(down->palette().color(QPalette::Text), QColor(255, 0, 0));
    ASSERT_TRUE(window->apply());
    EXPECT_EQ(stored("ScheduleVolumeUpTime").toString(), "22:00:00");
    EXPECT_EQ(stored("ScheduleVolumeDownTime").toString(), "21:30:00");

    down->clear();
    QTest::keyClicks(down, "22:00 PMx");
    EXPECT_EQ(down->text(), "22:00 PM");
    EXPECT_EQ(down->palette().color(QPalette::Text), QColor(255, 0, 0));
    down->setText("10:15 PM");
    ASSERT_TRUE(window->apply());
    EXPECT_EQ(stored("ScheduleVolumeDownTime").toString(), "22:15:00");
}

TEST_F(SettingsWindowTest, ResetToDefaultsStoresTheThreeMessagesAtOnce) {
    database.execute("UPDATE Settings SET MessagePager = 'x', MessageWorkstation = 'y', "
                     "MessagePagerCancelled = 'z'");
    open();
    field<QPushButton>("cmdResetMessage")->click();
    EXPECT_EQ(field<QLineEdit>("txtMessagePager")->text(), "Paging %PU: Go to %CN Patient %RF %RS");
    EXPECT_EQ(stored("MessageWorkstation").toString(), "Respond to %CN: %RF %RS");
    EXPECT_EQ(stored("MessagePager").toString(), "Paging %PU: Go to %CN Patient %RF %RS");
    EXPECT_EQ(stored("MessagePagerCancelled").toString(), "Cancelled: %CN");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SettingsWindowTest, PortsTakeANumberOrADevicePathAndRefuseAnythingElse) {
    QTemporaryDir dev;
    const QString device = dev.filePath("ttyUSB0");
    QFile(device).open(QIODevice::WriteOnly);
    open();
    auto* dsd = field<SerialPortChoice>("txtPort");
    auto* pager = field<SerialPortChoice>("txtPagerCommPort");

    // Typed: only digits, unless the text is a device path.
    dsd->lineEdit()->clear();
    QTest::keyClicks(dsd->lineEdit(), "a0x7");
    EXPECT_EQ(dsd->currentText(), "07");
    pager->lineEdit()->clear();
    QTest::keyClicks(pager->lineEdit(), device);
    ASSERT_TRUE(window->apply());
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "7");
    EXPECT_EQ(RememberedValues::GetRememberedPort(1, "2"), device);

    // Rubbish that came in by other ways is refused, and nothing of the Apply is stored.
    field<QLineEdit>("txtMessagePager")->setText("changed");
    for (const QString& rubbish :
         {QString("COM3"), QString("65"), QString("0"), dev.filePath("ttyUSB9")}) {
        dsd->setEditText(rubbish);
        EXPECT_FALSE(window->apply()) << rubbish.toStdString();
    }
    ASSERT_EQ(prompt.messages.size(), 4u);
    EXPECT_EQ(prompt.messages[0].text,
              "The DSD Commuications Port must be a port number from 1 to 64 or one of this "
              "computer's serial devices, such as /dev/ttyUSB0. 'COM3' is neither.");
    EXPECT_TRUE(prompt.messages[3].text.contains("which this computer does not have"));
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "7");
    EXPECT_EQ(stored("MessagePager").toString(), "Paging %PU: Go to %CN Patient %RF %RS");
    EXPECT_EQ(field<QTabWidget>("tabSelection")->currentWidget()->objectName(), "picSelection_2");
}

TEST(SerialPortChoiceTest, ListsTheDevicesAndKeepsTheChosenPath) {
    SerialPortChoice choice;
    choice.setDevices({{"/dev/serial/by-id/usb-FTDI_A1-if00-port0", "FT232R USB UART"},
                       {"/dev/ttyUSB0", "FT232R USB UART"}});
    ASSERT_EQ(choice.count(), 2 + SerialPortChoice::HighestPortNumber);
    EXPECT_EQ(choice.itemText(0), "/dev/serial/by-id/usb-FTDI_A1-if00-port0  (FT232R USB UART)");
    EXPECT_EQ(choice.itemText(2), "1");
    choice.setCurrentIndex(0);
    emit choice.activated(0);
    EXPECT_EQ(choice.port(), "/dev/serial/by-id/usb-FTDI_A1-if00-port0");

    // A remembered port is shown as remembered, listed or not.
    choice.setPort("/dev/ttyUSB0");
    EXPECT_EQ(choice.currentIndex(), 1);
    EXPECT_EQ(choice.currentText(), "/dev/ttyUSB0");
    choice.setPort("/dev/ttyACM3");
    EXPECT_EQ(choice.currentText(), "/dev/ttyACM3");
}

TEST(SerialPortChoiceTest, FindsTheStablePathThatLeadsToTheDevice) {
    QTemporaryDir dir;
    QFile(dir.filePath("ttyUSB0")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("ttyUSB1")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("by-id");
    QFile::link(dir.filePath("ttyUSB1"), dir.filePath("by-id/usb-Prolific-if00-port0"));
    EXPECT_EQ(SerialPortChoice::stablePath(dir.filePath("ttyUSB1"), dir.filePath("by-id")),
              dir.filePath("by-id/usb-Prolific-if00-port0"));
    EXPECT_EQ(SerialPortChoice::stablePath(dir.filePath("ttyUSB0"), dir.filePath("by-id")), "");
    EXPECT_EQ(SerialPortChoice::stablePath(dir.filePath("ttyUSB0"), dir.filePath("none")), "");
}

TEST_F(SettingsWindowTest, FactoryResetOnlyInDebugModeAndOnlyOnYes) {
    open();
    EXPECT_FALSE(field<QPushButton>("cmdNuke")->isEnabled());

    DebugLog::setDebugMode(true);
    open();
    DebugLog::setDebugMode(false);
    auto* nuke = field<QPushButton>("cmdNuke");
    ASSERT_TRUE(nuke->isEnabled());
    prompt.yesNoAnswers = {UserPrompt::Answer::No};
    nuke->click();
    EXPECT_EQ(prompt.questions,
              QStringList{"Velmora|This will completely remove all Settings from Velmora and "
                          "will automatically Quit. Are you sure you wish to continue?"});
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Settings").toInt(), 1);

    prompt.yesNoAnswers = {UserPrompt::Answer::Yes};
    nuke->click();
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Settings").toInt(), 0);
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"Velmora has been restored to factory defaults. Velmora must be "
                          "restarted."});
    EXPECT_EQ(prompt.messages[0].icon, UserPrompt::Icon::Information);
    EXPECT_EQ(programEnds, 1);
}

TEST_F(SettingsWindowTest, AFailedFactoryResetSaysSoAndTheProgramGoesOn) {
    DebugLog::setDebugMode(true);
    open();
    DebugLog::setDebugMode(false);
    database.execute("CREATE TRIGGER KeepSettings BEFORE DELETE ON Settings "
                     "BEGIN SELECT RAISE(ABORT, 'kept'); END");
    prompt.yesNoAnswer = UserPrompt::Answer::Yes;
    field<QPushButton>("cmdNuke")->click();
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"There appears to be a problem restoring this database to Factory "
                          "Defaults"});
    EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM Settings").toInt(), 1);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(SettingsWindowTest, WithoutASettingsRowOnlyThePortsCanBeApplied) {
    database.execute("DELETE FROM Settings");
    open();
    EXPECT_FALSE(field<QWidget>("picSelection_1")->isEnabled());
    EXPECT_FALSE(field<QWidget>("picSelection_3")->isEnabled());
    field<SerialPortChoice>("txtPort")->setEditText("4");
    EXPECT_TRUE(window->apply());
    EXPECT_EQ(RememberedValues::GetRememberedPort(0, "1"), "4");
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(SettingsWindowTest, ResponseTargetSitsOnTheSettingsPageAndIsStoredByApply) {
    open();
    auto* target = field<QSpinBox>("txtResponseTargetMinutes");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->value(), 5);
    EXPECT_TRUE(field<QWidget>("picSelection_1")->isAncestorOf(target));
    target->setValue(8);
    field<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(stored("ResponseTargetMinutes").toInt(), 5);

    open();
    field<QSpinBox>("txtResponseTargetMinutes")->setValue(3);
    field<QPushButton>("cmdSave")->click();
    EXPECT_EQ(stored("ResponseTargetMinutes").toInt(), 3);
    open();
    EXPECT_EQ(field<QSpinBox>("txtResponseTargetMinutes")->value(), 3);
}

} // namespace
