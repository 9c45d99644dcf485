#include "QtSerialLine.h"
#include "SerialPortName.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Sets or clears VELMORA_COM_DIR for one test and puts the old value back.
class ComDirScope {
public:
    explicit ComDirScope(const QByteArray& value)
        : m_had(qEnvironmentVariableIsSet("VELMORA_COM_DIR")), m_old(qgetenv("VELMORA_COM_DIR")) {
        if (value.isNull())
            qunsetenv("VELMORA_COM_DIR");
        else
            qputenv("VELMORA_COM_DIR", value);
    }
    ~ComDirScope() {
        if (m_had)
            qputenv("VELMORA_COM_DIR", m_old);
        else
            qunsetenv("VELMORA_COM_DIR");
    }

private:
    bool m_had;
    QByteArray m_old;
};

// The far side of a line: the master of a pseudo-terminal whose slave the line opens by path.
class PtyPeer {
public:
    PtyPeer() {
        int slave = -1;
        char name[256] = {};
        if (openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        ::close(slave);
        m_slaveName = QString::fromLocal8Bit(name);
    }
    ~PtyPeer() { hangUp(); }
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    QString slaveName() const { return m_slaveName; }
    void send(const QByteArray& data) {
        ASSERT_EQ(::write(m_master, data.constData(), data.size()), data.size());
    }
    // Everything that arrives until `expected` bytes are in or the time is up.
    QByteArray receive(qsizetype expected, int timeoutMs = 2000) {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < expected && !deadline.hasExpired()) {
            pollfd p{m_master, POLLIN, 0};
            if (poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[256];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
    void hangUp() {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    QString m_slaveName;
};

// Lets events run until `done` holds or the time is up.
template <typename Done> bool runEventsUntil(Done done, int timeoutMs = 2000) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

TEST(SerialPortNameTest, DevicePathStandsAsItIs) {
    ComDirScope dir("/tmp/coms");
    EXPECT_EQ(SerialPortName::resolve("/dev/ttyUSB0").device(), "/dev/ttyUSB0");
}

TEST(SerialPortNameTest, NumberIsThePlatformsNthPort) {
    ComDirScope dir(QByteArray{});
    EXPECT_EQ(SerialPortName::resolve("1").device(), "/dev/ttyS0");
    EXPECT_EQ(SerialPortName::resolve("3").device(), "/dev/ttyS2");
    EXPECT_EQ(SerialPortName::resolve(" 03 ").device(), "/dev/ttyS2");
}

TEST(SerialPortNameTest, NumberIsComFileInComDirWhenSet) {
    ComDirScope dir("/tmp/coms");
    EXPECT_EQ(SerialPortName::resolve("2").device(), "/tmp/coms/COM2");
    EXPECT_EQ(SerialPortName::resolve("12").device(), "/tmp/coms/COM12");
}

TEST(SerialPortNameTest, TextsThatNameNoPortAreInvalid) {
    ComDirScope dir(QByteArray{});
    for (const char* text : {"", "abc", "COM3", "3x", "0", "-1", "2.5", "70000"}) {
        const SerialPortName name = SerialPortName::resolve(text);
        EXPECT_FALSE(name.isValid()) << text;
        EXPECT_TRUE(name.device().isEmpty()) << text;
        EXPECT_TRUE(name.errorString().contains(QString("'%1'").arg(text))) << text;
    }
}

TEST(QtSerialLineTest, OpenFailuresLeaveTheLineClosedWithAReason) {
    QtSerialLine line(QtSerialLine::pagerUnitLine());
    EXPECT_FALSE(line.open("abc"));
    EXPECT_FALSE(line.isOpen());
    EXPECT_TRUE(line.errorString().contains("'abc'"));
    EXPECT_NE(line.errorNumber(), 0);

    QTemporaryDir dir;
    EXPECT_FALSE(line.open(dir.filePath("COM9")));
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.errorString().isEmpty());
    EXPECT_NE(line.errorNumber(), 0);
    EXPECT_FALSE(line.write("CA1 3 x\r"));
    EXPECT_TRUE(line.readAll().isEmpty());
}

TEST(QtSerialLineTest, CarriesBytesBothWaysOnAPseudoTerminal) {
    PtyPeer peer;
    ASSERT_FALSE(peer.slaveName().isEmpty());
    QtSerialLine line(QtSerialLine::pagerUnitLine());
    ASSERT_TRUE(line.open(peer.slaveName())) << qPrintable(line.errorString());
    EXPECT_TRUE(line.isOpen());

    ASSERT_TRUE(line.write("CA123 3 Cancelled: Room 4\r"));
    EXPECT_EQ(peer.receive(26), "CA123 3 Cancelled: Room 4\r");

    // Read without letting events run first: the bytes are fetched by the read itself.
    peer.send("Page Sent\r");
    QByteArray got;
    QDeadlineTimer deadline(2000);
    while (got.size() < 10 && !deadline.hasExpired())
        got += line.readAll();
    EXPECT_EQ(got, "Page Sent\r");
    EXPECT_TRUE(line.readAll().isEmpty());
}

TEST(QtSerialLineTest, ReopensByPathAfterClose) {
    PtyPeer peer;
    QtSerialLine line(QtSerialLine::dsdLine());
    ASSERT_TRUE(line.open(peer.slaveName()));
    line.close();
    EXPECT_FALSE(line.isOpen());
    // Opening twice in a row closes the first first: the port's lock does not stand in the way.
    ASSERT_TRUE(line.open(peer.slaveName())) << qPrintable(line.errorString());
    ASSERT_TRUE(line.open(peer.slaveName())) << qPrintable(line.errorString());
    peer.send("NN0130\r");
    EXPECT_TRUE(runEventsUntil([&] { return line.readAll() == "NN0130\r"; }));
}

TEST(QtSerialLineTest, LineWhoseFarSideIsGoneClosesItselfOnceAndCanBeReopened) {
    auto peer = std::make_unique<PtyPeer>();
    QtSerialLine line(QtSerialLine::dsdLine());
    QStringList failures;
    line.setOnFailure([&](const QString& why) { failures << why; });
    ASSERT_TRUE(line.open(peer->slaveName()));

    peer->hangUp();
    ASSERT_TRUE(runEventsUntil([&] { return !failures.isEmpty(); }));
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.write("x"));
    EXPECT_TRUE(line.readAll().isEmpty());
    EXPECT_FALSE(line.errorString().isEmpty());
    EXPECT_NE(line.errorNumber(), 0);

    // A closed port no longer wakes the event loop: no further reports, and events come back idle.
    runEventsUntil([] { return false; }, 300);
    EXPECT_EQ(failures.size(), 1);
    QTimer wakeUp;
    wakeUp.start(50);
    QElapsedTimer idle;
    idle.start();
    int wakeUps = 0;
    while (idle.elapsed() < 300) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ++wakeUps;
    }
    EXPECT_LT(wakeUps, 60);

    peer = std::make_unique<PtyPeer>();
    ASSERT_TRUE(line.open(peer->slaveName())) << qPrintable(line.errorString());
    peer->send("NC0130\r");
    EXPECT_TRUE(runEventsUntil([&] { return line.readAll() == "NC0130\r"; }));
}
