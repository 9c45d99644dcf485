#include "SerialDeviceEnd.h"
#include "SimulatorProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A script file for --script in the test's folder; its path.
QString writeScript(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
    QFile script(dir.filePath(name));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(text);
    return script.fileName();
}

} // namespace

TEST(VelmoraSim, RelaysDsdCodesAndAnswersPagerCommands) {
    QTemporaryDir dir;
    SimulatorProcess sim({"--dir", dir.path(), "--ack"});
    const QString first = sim.nextLine();
    const QString com1 = dir.filePath("COM1");
    const QString com2 = dir.filePath("COM2");
    EXPECT_TRUE(first.startsWith(QString("velmora-sim: DSD on %1 (/dev/pts/").arg(com1)))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QString("pager unit on %1 (/dev/pts/").arg(com2)))
        << first.toStdString();
    EXPECT_TRUE(QFileInfo(com1).isSymLink());
    EXPECT_TRUE(QFileInfo(com2).isSymLink());

    SerialDeviceEnd dsd(com1);
    SerialDeviceEnd pagerUnit(com2);
    ASSERT_TRUE(dsd.isOpen());
    ASSERT_TRUE(pagerUnit.isOpen());

    sim.type("NN0130");
    EXPECT_EQ(dsd.receive(7), "NN0130\r");

    EXPECT_TRUE(pagerUnit.send("CA123 3 Hello\r"));
    const QString printed = sim.nextLine();
    EXPECT_TRUE(
        QRegularExpression(R"(^\d\d:\d\d:\d\d CA123 3 Hello<cr>$)").match(printed).hasMatch())
        << printed.toStdString();
    EXPECT_EQ(pagerUnit.receive(10), "Page Sent\r");

    // Text that never gets its carriage return still shows, as it stands.
    EXPECT_TRUE(pagerUnit.send("CA9 3 part"));
    const QString partial = sim.nextLine();
    EXPECT_TRUE(partial.endsWith(" CA9 3 part")) << partial.toStdString();
    EXPECT_TRUE(pagerUnit.receive(1, 300).isEmpty());

    EXPECT_TRUE(sim.terminate());
    EXPECT_FALSE(QFileInfo(com1).isSymLink());
    EXPECT_FALSE(QFileInfo(com2).isSymLink());
}

TEST(VelmoraSim, ScriptSendsTimedCodesThenEnds) {
    QTemporaryDir dir;
    const QString script =
        writeScript(dir, "calls.txt", "# a call and its cancel\n0.1 NN0001\n\n0.4 NC0001\n");

    SimulatorProcess sim({"--dir", dir.path(), "--dsd", "5", "--pager", "7", "--script", script,
                          "--exit-after-script"});
    sim.nextLine();
    SerialDeviceEnd dsd(dir.filePath("COM5"));
    ASSERT_TRUE(dsd.isOpen());
    EXPECT_TRUE(QFileInfo(dir.filePath("COM7")).isSymLink());

    EXPECT_EQ(dsd.receive(7), "NN0001\r");
    QElapsedTimer gap;
    gap.start();
    EXPECT_EQ(dsd.receive(7), "NC0001\r");
    EXPECT_GE(gap.elapsed(), 250);

    ASSERT_TRUE(sim.process().waitForFinished(5000));
    EXPECT_EQ(sim.process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo(dir.filePath("COM5")).isSymLink());
}

TEST(VelmoraSim, EndOfInputEndsTheRunOnlyWhenAsked) {
    QTemporaryDir dir;
    SimulatorProcess keepsRunning({"--dir", dir.filePath("a")});
    SimulatorProcess ends({"--dir", dir.filePath("b"), "--exit-on-eof"});
    keepsRunning.nextLine();
    ends.nextLine();
    keepsRunning.process().closeWriteChannel();
    ends.process().closeWriteChannel();

    ASSERT_TRUE(ends.process().waitForFinished(3000));
    EXPECT_EQ(ends.process().exitCode(), 0);
    EXPECT_FALSE(QFileInfo(dir.filePath("b/COM1")).isSymLink());
    EXPECT_FALSE(keepsRunning.process().waitForFinished(300));
    EXPECT_TRUE(keepsRunning.terminate());
}

TEST(VelmoraSim, RefusesBadScriptsAndPortsWithoutLeavingLinks) {
    QTemporaryDir dir;
    const QString script = writeScript(dir, "bad.txt", "0.5 NN0001\nsoon NN0002\n");

    for (const QStringList& args :
         {QStringList{"--script", script}, QStringList{"--dsd", "2", "--pager", "2"},
          QStringList{"--pager", "0"}, QStringList{"--pager-protocol", "ixo"},
          QStringList{"--pager-protocol", "tap", "--misbehave", "sulk"}}) {
        SimulatorProcess sim(QStringList{"--dir", dir.path()} + args);
        ASSERT_TRUE(sim.process().waitForFinished(3000)) << args.join(' ').toStdString();
        EXPECT_EQ(sim.process().exitCode(), 2) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({"COM*"}, QDir::System | QDir::Files).isEmpty());
    SimulatorProcess badScript({"--dir", dir.path(), "--script", script});
    badScript.process().waitForFinished(3000);
    EXPECT_TRUE(badScript.process().readAllStandardError().contains("bad.txt:2"));
}
