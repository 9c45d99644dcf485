// The headless program on real pseudo-terminals whose far side goes away and comes back at the
// same name, as a USB adapter pulled out and plugged in again would.
#include "ProgramFolder.h"
#include "PseudoLine.h"

#include <QProcess>
#include <QThread>

#include <gmock/gmock.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

class LineReconnectTest : public ::testing::Test {
protected:
    LineReconnectTest() {
        ProgramFolder::createDatabase(folder.filePath("Devadod.mdb"), 600, 0, false);
        dsd = std::make_unique<PseudoLine>(folder.filePath("com/COM5"));
        pagerUnit = std::make_unique<PseudoLine>(folder.filePath("com/COM6"));
    }
    ~LineReconnectTest() override {
        velmora.terminate();
        velmora.waitForFinished(5000);
    }

    void start() {
        velmora.setProcessEnvironment(folder.environment());
        velmora.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora",
                      {"--headless", "--db", folder.filePath("Devadod.mdb")});
        ASSERT_TRUE(velmora.waitForStarted());
        ASSERT_TRUE(waitForOutput("Velmora runs without windows", 10s));
    }

    // Waits until the program has printed the text `times` times in all.
    bool waitForOutput(const QByteArray& text, std::chrono::milliseconds timeout, int times = 1) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (output.count(text) < times && std::chrono::steady_clock::now() < deadline) {
            velmora.waitForReadyRead(100);
            output += velmora.readAllStandardOutput();
        }
        return output.count(text) >= times;
    }

    ProgramFolder folder;
    std::unique_ptr<PseudoLine> dsd;
    std::unique_ptr<PseudoLine> pagerUnit;
    QProcess velmora;
    QByteArray output;
};

TEST_F(LineReconnectTest, ADsdLineThatComesBackAtTheSameNameIsReadAgainWithinTenSeconds) {
    start();
    dsd->send("NN0130\r");
    EXPECT_EQ(pagerUnit->readCommands(1, 10s),
              "CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r");

    dsd.reset();
    ASSERT_TRUE(waitForOutput("DSD line: not connected since", 5s));
    const auto back = std::chrono::steady_clock::now();
    dsd = std::make_unique<PseudoLine>(folder.filePath("com/COM5"));
    ASSERT_TRUE(waitForOutput("DSD line: open", 10s));
    dsd->send("NC0130\r");
    EXPECT_EQ(pagerUnit->readCommands(2, 10s),
              "CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r"
              "CA1001 3 Cancelled: Room 12\r");
    EXPECT_LT(std::chrono::steady_clock::now() - back, 10s);
}

TEST_F(LineReconnectTest, CommandsQueuedWhileThePagerLineIsGoneArriveOnceItIsBack) {
    start();
    dsd->send("NN0130\r");
    ASSERT_EQ(pagerUnit->readCommands(1, 10s),
              "CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r");

    pagerUnit.reset();
    ASSERT_TRUE(waitForOutput("Pager line: not connected since", 5s));
    dsd->send("NC0130\r");
    ASSERT_TRUE(waitForOutput("Send to Pager queue: 'CA1001 3 Cancelled: Room 12", 5s));
    // A new call after the cancelled one has left the queue.
    QThread::sleep(6);
    dsd->send("NN0130\r");
    ASSERT_TRUE(waitForOutput("Send to Pager queue: 'CA1001 3 Paging Anna", 5s, 2));

    pagerUnit = std::make_unique<PseudoLine>(folder.filePath("com/COM6"));
    ASSERT_TRUE(waitForOutput("Pager line: open", 10s));
    // The new call's first page goes ahead of the old call's cancellation, which then goes no
    // more: Anna's last word about Room 12 is the call that is on.
    EXPECT_EQ(pagerUnit->readCommands(2, 4s),
              "CA1001 3 Paging Anna: Go to Room 12 Patient Mary Smith\r");
}

} // namespace
