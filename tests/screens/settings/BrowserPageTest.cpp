// The settings window's Browser page: its fields go into the settings row on Apply, and the
// viewing password is hashed in a worker and stored at once, even once the window has closed.
#include "AdministratorPassword.h"
#include "SettingsFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

using BrowserPageTest = SettingsFixture;

TEST_F(BrowserPageTest, ShowsTheDefaultsAndStoresTheEditsOnApply) {
    frmSettings& window = open();
    window.showPage("browser");
    auto* tabs = field<QTabWidget>("tabSelection");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Browser");
    EXPECT_TRUE(field<QCheckBox>("chkWebEnabled")->isChecked());
    EXPECT_TRUE(field<QRadioButton>("optWebLoopback")->isChecked());
    EXPECT_EQ(field<QSpinBox>("txtWebPort")->value(), 8747);

    field<QRadioButton>("optWebNetwork")->click();
    field<QSpinBox>("txtWebPort")->setValue(9443);
    field<QLineEdit>("txtWebCertificateFile")->setText("/etc/velmora/velmora.crt");
    field<QLineEdit>("txtWebKeyFile")->setText("/etc/velmora/velmora.key");
    field<QCheckBox>("chkWebEnabled")->click();
    EXPECT_EQ(stored("WebPort").toInt(), 8747);
    ASSERT_TRUE(window.apply());
    EXPECT_EQ(stored("WebAddress").toString(), "0.0.0.0");
    EXPECT_EQ(stored("WebPort").toInt(), 9443);
    EXPECT_EQ(stored("WebCertificateFile").toString(), "/etc/velmora/velmora.crt");
    EXPECT_EQ(stored("WebKeyFile").toString(), "/etc/velmora/velmora.key");
    EXPECT_EQ(stored("WebEnabled").toInt(), 0);
}

TEST_F(BrowserPageTest, StoresTheHashedPasswordEvenAfterTheWindowClosedAndRemovesIt) {
    open();
    prompt.inputAnswers = {"Rosemary", "Rosemary"};
    field<QPushButton>("cmdWebPassword")->click();
    window.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!stored("WebPassword").toString().isEmpty(), 20000);
    EXPECT_TRUE(AdministratorPassword::matches(stored("WebPassword").toString(), "rosemary"));
    EXPECT_EQ(link.settingsReloads, 1);

    open();
    EXPECT_TRUE(field<QPushButton>("cmdWebPasswordClear")->isEnabled());
    field<QPushButton>("cmdWebPasswordClear")->click();
    EXPECT_EQ(stored("WebPassword").toString(), "");
    EXPECT_FALSE(field<QPushButton>("cmdWebPasswordClear")->isEnabled());

    prompt.inputAnswers = {"one", "two"};
    field<QPushButton>("cmdWebPassword")->click();
    EXPECT_EQ(prompt.messageTexts().last(),
              "The passwords did not match. Please reenter the password.");
    EXPECT_EQ(stored("WebPassword").toString(), "");
}

} // namespace
