#include "ScriptedPrompt.h"
#include "frmSetComPorts.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FirstRunPortChoiceTest, TakesANumberOrAnExistingDeviceAndExplainsARefusal) {
    QTemporaryDir dev;
    const QString device = dev.filePath("ttyACM0");
    QFile(device).open(QIODevice::WriteOnly);
    ScriptedPrompt prompt;
    frmSetComPorts window(prompt);
    window.cboPager->setDevices({{device, "Pager transmitter"}});
    window.show();

    window.cboDSD->setEditText("100");
    window.cmdOk->click();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(prompt.messageTexts(),
              QStringList{"The COM Port for DSD communications must be a port number from 1 to "
                          "64 or one of this computer's serial devices, such as /dev/ttyUSB0. "
                          "'100' is neither."});

    window.cboDSD->setEditText(device);
    window.cboPager->setCurrentIndex(0);
    EXPECT_EQ(window.pagerPort(), device);
    window.cmdOk->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.dsdPort(), device);
    // What start-up keeps.
    EXPECT_TRUE(isPortNumber(device));
    EXPECT_TRUE(isPortNumber("64"));
    EXPECT_FALSE(isPortNumber(dev.filePath("ttyACM1")));
}

} // namespace
