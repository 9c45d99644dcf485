#include "SettingsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using GroupPageTest = SettingsFixture;

TEST_F(GroupPageTest, RefusesAnIncompleteGroupAndStoresACompleteOneWithTheHomesIdentifier) {
    open();
    field<QLineEdit>("txtGroupHost")->setText("db.example");
    EXPECT_FALSE(window->apply());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "The central database needs a name.");
    EXPECT_EQ(field<QTabWidget>("tabSelection")->currentWidget()->objectName(),
              "picSelectionGroup");
    EXPECT_TRUE(stored("GroupHost").isNull());

    field<QLineEdit>("txtGroupDatabase")->setText("velmora_group");
    field<QLineEdit>("txtGroupUser")->setText("rosewood");
    field<QLineEdit>("txtGroupHomeName")->setText("Rosewood");
    field<QSpinBox>("txtGroupPort")->setValue(6543);
    field<QComboBox>("cboGroupTlsMode")->setCurrentText("verify-full");
    field<QCheckBox>("chkGroupShareResidentNames")->setChecked(true);
    EXPECT_TRUE(window->apply());
    EXPECT_EQ(stored("GroupHost").toString(), "db.example");
    EXPECT_EQ(stored("GroupPort").toInt(), 6543);
    EXPECT_EQ(stored("GroupTlsMode").toString(), "verify-full");
    EXPECT_EQ(stored("GroupShareResidentNames").toInt(), 1);
    const QString id = stored("GroupHomeId").toString();
    EXPECT_EQ(id.size(), 36) << "a new identifier, once";
    EXPECT_EQ(field<QLabel>("lblGroupHomeId")->text(), id);
    EXPECT_EQ(link.settingsReloads, 1) << "the copy follows the new settings";

    open();
    EXPECT_EQ(field<QLineEdit>("txtGroupUser")->text(), "rosewood");
    field<QLineEdit>("txtGroupHomeName")->setText("Rosewood House");
    EXPECT_TRUE(window->apply());
    EXPECT_EQ(stored("GroupHomeId").toString(), id) << "the identifier never changes";
}

} // namespace
