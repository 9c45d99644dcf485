#include "SettingsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class PagerProtocolSettingsTest : public SettingsFixture {};

TEST_F(PagerProtocolSettingsTest, ChoosingAProtocolShowsItsOptionsAndApplyStoresThem) {
    open();
    auto* protocol = field<QComboBox>("cboPagerProtocol");
    EXPECT_EQ(protocol->currentText(), "The CA command");
    EXPECT_TRUE(field<QLineEdit>("txtTapPassword")->isHidden());

    protocol->setCurrentIndex(1);
    EXPECT_FALSE(field<QLineEdit>("txtTapPassword")->isHidden());
    EXPECT_TRUE(field<QLineEdit>("txtEspaBeepCoding")->isHidden());
    QTest::keyClicks(field<QLineEdit>("txtTapPassword"), "ab|12");
    field<QPushButton>("cmdSave")->click();
    EXPECT_EQ(stored("PagerProtocol").toInt(), 1);
    // The separator of the stored options cannot be typed.
    EXPECT_EQ(stored("PagerProtocolOptions").toString(), "TapPassword|ab12");

    protocol->setCurrentIndex(2);
    QTest::keyClicks(field<QLineEdit>("txtEspaBeepCoding"), "3");
    QTest::keyClicks(field<QLineEdit>("txtEspaCallType"), "x2");
    field<QComboBox>("cboParity")->setCurrentIndex(1);
    field<QPushButton>("cmdOk")->click();
    EXPECT_EQ(stored("PagerProtocol").toInt(), 2);
    EXPECT_EQ(stored("PagerProtocolOptions").toString(),
              "EspaBeepCoding|3|EspaCallType|2|Parity|N");

    // Opened again, the window shows what was stored.
    open();
    EXPECT_EQ(field<QComboBox>("cboPagerProtocol")->currentText(), "ESPA 4.4.4");
    EXPECT_EQ(field<QLineEdit>("txtEspaBeepCoding")->text(), "3");
    EXPECT_EQ(field<QComboBox>("cboParity")->currentText(), "None");
}

TEST_F(PagerProtocolSettingsTest, CloseLeavesTheStoredProtocol) {
    open();
    field<QComboBox>("cboPagerProtocol")->setCurrentIndex(1);
    field<QPushButton>("cmdCancel")->click();
    EXPECT_EQ(stored("PagerProtocol").toInt(), 0);
}

} // namespace
