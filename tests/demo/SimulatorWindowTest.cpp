#include "DemoHome.h"
#include "SimulatedUnits.h"
#include "TestDatabase.h"
#include "frmSimulator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// The program's end of one simulated line, opened by its device path as the program opens it.
class ProgramEnd {
public:
    explicit ProgramEnd(const QString& device)
        : m_fd(::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~ProgramEnd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ProgramEnd(const ProgramEnd&) = delete;
    ProgramEnd& operator=(const ProgramEnd&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool send(const QByteArray& data) {
        return ::write(m_fd, data.constData(), size_t(data.size())) == data.size();
    }
    // What arrives until `expected` bytes are in or a second has passed.
    QByteArray receive(qsizetype expected) {
        QByteArray got;
        QDeadlineTimer deadline(1000);
        while (got.size() < expected && !deadline.hasExpired()) {
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[64];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }

private:
    int m_fd;
};

class SimulatorWindowTest : public ::testing::Test {
protected:
    SimulatorWindowTest() { DemoHome::fill(database.db(), QDateTime::currentDateTime()); }

    TestDatabase database;
    SimulatedUnits units;
};

TEST_F(SimulatorWindowTest, ACallPointButtonCallsAndPressedAgainCancels) {
    ASSERT_TRUE(units.isValid()) << units.errorString().toStdString();
    frmSimulator window(database.db(), units);
    ASSERT_EQ(window.callPointButtons().size(), size_t(DemoHome::CallPointCount));
    QPushButton* room1 = window.findChild<QPushButton*>("cmdCallPoint0101");
    ASSERT_NE(room1, nullptr);
    EXPECT_TRUE(room1->text().startsWith("Room 1\n"));
    ASSERT_NE(window.findChild<QPushButton*>("cmdCallPoint0302"), nullptr);

    ProgramEnd dsd(units.dsdDevice());
    ASSERT_TRUE(dsd.isOpen());
    room1->click();
    EXPECT_TRUE(room1->isChecked());
    EXPECT_EQ(dsd.receive(7), "NN0101\r");
    room1->click();
    EXPECT_FALSE(room1->isChecked());
    EXPECT_EQ(dsd.receive(7), "NC0101\r");
}

TEST_F(SimulatorWindowTest, ThePagerUnitDisplayShowsEveryCommandWithItsTime) {
    ASSERT_TRUE(units.isValid()) << units.errorString().toStdString();
    frmSimulator window(database.db(), units);
    ProgramEnd pagerUnit(units.pagerUnitDevice());
    ASSERT_TRUE(pagerUnit.isOpen());
    ASSERT_TRUE(pagerUnit.send("CA1001 3 Paging Anna: Go to Room 1\rCA1002 3 Cancelled: Room 1\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pagerUnitLines().size() == 2; }, 3000));
    const QStringList lines = window.pagerUnitLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(QTime::fromString(lines[0].left(8), "HH:mm:ss").isValid());
    EXPECT_EQ(lines[0].mid(9), "CA1001 3 Paging Anna: Go to Room 1<cr>");
    EXPECT_EQ(lines[1].mid(9), "CA1002 3 Cancelled: Room 1<cr>");
}

} // namespace
