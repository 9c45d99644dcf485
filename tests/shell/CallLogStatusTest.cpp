#include "ShellFixture.h"

#include <QLabel>

namespace {

class CallLogStatusTest : public ShellFixture {};

TEST_F(CallLogStatusTest, TheStatusBarShowsWhileTheCallLogCannotBeWrittenAndWhenItIsAgain) {
    database.execute("INSERT INTO CallPoints (Value, DisplayValue, IsPersonalisedCallpoint, "
                     "CurrentResident) VALUES ('0130', 'Room 12', 0, 0)");
    loadWindow();
    auto* label = window->findChild<QLabel*>("lblCallLog");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Call log: written");
    EXPECT_TRUE(label->styleSheet().isEmpty());

    database.execute("PRAGMA query_only = 1");
    call("NN0130\r");
    EXPECT_EQ(label->text(),
              "Call log: not written since 10:00:00 - the database file is read-only");
    EXPECT_FALSE(label->styleSheet().isEmpty()) << "a fault must catch the eye";

    database.execute("PRAGMA query_only = 0");
    call("NN0131\r");
    EXPECT_EQ(label->text(), "Call log: written");
    EXPECT_TRUE(label->styleSheet().isEmpty());
}

} // namespace
