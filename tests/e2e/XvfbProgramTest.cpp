#include "XvfbProgramTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

} // namespace

XvfbProgramTest::XvfbProgramTest() {
    QDir(folder.filePath(".")).mkpath("app");
    QDir(folder.filePath(".")).mkpath("screen");
    // The program finds its database in its own folder, so it runs from a copy beside one.
    QFile::copy(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora", program());
    // The group pages at every tick, so an open call's tile is the page-sent green.
    ProgramFolder::createDatabase(folder.filePath("app/Devadod.mdb"), 0, 1000, false);
}

XvfbProgramTest::~XvfbProgramTest() {
    if (xvfb.state() != QProcess::NotRunning) {
        signalVelmora(SIGKILL);
        xvfb.waitForFinished(10000);
    }
}

void XvfbProgramTest::startOnScreen(const QString& screen, const QStringList& arguments,
                                    const QProcessEnvironment& environment) {
    QProcessEnvironment env = folder.environment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert(environment);
    xvfb.setProcessEnvironment(env);
    xvfb.setWorkingDirectory(folder.filePath("."));
    // The shell tells the test its process number and display, then becomes the program, so
    // the process number is the program's.
    xvfb.start("xvfb-run",
               QStringList{"-a", "-f", folder.filePath("Xauthority"), "-s",
                           "-screen 0 " + screen + " -fbdir " + folder.filePath("screen"), "sh",
                           "-c",
                           "echo $DISPLAY > \"$1\" && echo $$ > \"$0\" && "
                           "p=$2 && shift 2 && exec \"$p\" \"$@\"",
                           folder.filePath("pid"), folder.filePath("display"), program()} +
                   arguments);
    ASSERT_TRUE(xvfb.waitForStarted());
}

void XvfbProgramTest::signalVelmora(int signal) {
    const QByteArray pid = contentOf(folder.filePath("pid"));
    if (!pid.isEmpty())
        ::kill(pid.toInt(), signal);
}

QByteArray XvfbProgramTest::display(int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    QByteArray display;
    while ((display = contentOf(folder.filePath("display"))).isEmpty() && !deadline.hasExpired())
        QThread::msleep(100);
    return display;
}

bool XvfbProgramTest::waitForScreen(const std::function<bool(const XwdScreen&)>& seen,
                                    int timeoutMs) const {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        XwdScreen screen;
        if (screen.read(folder.filePath("screen/Xvfb_screen0")) && seen(screen))
            return true;
        QThread::msleep(200);
    }
    return false;
}
