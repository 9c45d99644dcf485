#include "DebugLog.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugLog::setTimeSource([] { return QTime(9, 5, 7); });
        m_sink = DebugLog::addSink([this](const QString& line) { lines << line; });
    }
    void TearDown() override {
        DebugLog::removeSink(m_sink);
        DebugLog::setDebugMode(false);
        DebugLog::setTimeSource({});
    }
    QStringList lines;
    int m_sink = 0;
};

TEST_F(DebugLogTest, NothingIsLoggedOrKeptWhileDebugModeIsOff) {
    WriteDebugLine("before");
    DebugLog::setDebugMode(true);
    EXPECT_TRUE(lines.isEmpty()) << "lines written while off are not shown later";
    WriteDebugLine("after");
    EXPECT_EQ(lines, QStringList{"09:05:07 - after"});
}

TEST_F(DebugLogTest, BlankTextIsNeverLogged) {
    DebugLog::setDebugMode(true);
    WriteDebugLine("   ");
    WriteDebugLine("");
    EXPECT_TRUE(lines.isEmpty());
    WriteDebugLine(" padded ");
    EXPECT_EQ(lines, QStringList{"09:05:07 -  padded "});
}

TEST_F(DebugLogTest, EveryAttachedSinkGetsEachLineUntilDetached) {
    DebugLog::setDebugMode(true);
    QStringList second;
    int id = 0;
    id = DebugLog::addSink([&](const QString& line) {
        second << line;
        DebugLog::removeSink(id);
    });
    WriteDebugLine("one");
    WriteDebugLine("two");
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(second, QStringList{"09:05:07 - one"});
}

} // namespace
