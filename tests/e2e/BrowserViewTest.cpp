// The browser view in a real browser: velmora --headless on pseudo-terminals and a headless
// chromium driven through its WebDriver, both started here and stopped at the end.
#include "Database.h"
#include "Pbkdf2.h"
#include "ProgramFolder.h"
#include "PseudoLine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QUuid>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A hash of the viewing password as the program stores it, of one round so the login is quick.
QString cheapHash(const QString& password) {
    const QByteArray salt = "twelve bytes";
    const auto encoding = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;
    return "$p$1$" + QString::fromLatin1(salt.toBase64(encoding)) + "$" +
           QString::fromLatin1(
               Pbkdf2HmacSha256(password.toLower().toUtf8(), salt, 1, 16).toBase64(encoding));
}

// Reads the process's output until a line starting with `word` arrives; the whole line.
QByteArray waitForLine(QProcess& process, QByteArray& pending, const QByteArray& word,
                       int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs) {
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line.startsWith(word) || line.startsWith("FAILED"))
                return line;
        }
        process.waitForReadyRead(50);
        pending += process.readAllStandardOutput();
    }
    return {};
}

class BrowserViewTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (QProcess* process : {&browser, &velmora}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(2000);
            }
        }
    }

    ProgramFolder folder;
    QProcess velmora;
    QProcess browser;
};

TEST_F(BrowserViewTest, ACallShowsWithinTwoSecondsGoesWhenCancelledAndAReportDownloads) {
    if (!QFile::exists("/usr/bin/chromium") || !QFile::exists("/usr/bin/chromedriver"))
        GTEST_SKIP() << "chromium and chromium-driver are not installed";
    const QString path = folder.filePath("Devadod.mdb");
    ProgramFolder::createDatabase(path, 30, 1, false);
    const quint16 port = freePort();
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = Database::open(path, connection);
        Database::execute(db, "UPDATE Settings SET WebEnabled = 1, WebPort = ?, WebPassword = ?",
                          {port, cheapHash("Rosemary")});
    }
    QSqlDatabase::removeDatabase(connection);
    PseudoLine dsd(folder.filePath("com/COM5"));
    PseudoLine pagerUnit(folder.filePath("com/COM6"));
    ASSERT_TRUE(dsd.isValid() && pagerUnit.isValid());

    velmora.setProcessEnvironment(folder.environment());
    velmora.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/velmora",
                  {"--headless", "--db", path});
    QByteArray programOutput;
    QElapsedTimer started;
    started.start();
    while (!programOutput.contains("Browser view on") && started.elapsed() < 15000) {
        velmora.waitForReadyRead(100);
        programOutput += velmora.readAllStandardOutput();
    }
    ASSERT_THAT(programOutput.toStdString(), HasSubstr("Browser view on"));

    QDir(folder.filePath("")).mkpath("downloads");
    browser.setProcessEnvironment(folder.environment());
    browser.start("/usr/bin/python3",
                  {VELMORA_TESTS_SOURCE_DIR "/e2e/browser_view.py", "--url",
                   QString("http://127.0.0.1:%1").arg(port), "--password", "Rosemary", "--profile",
                   folder.filePath("profile"), "--downloads", folder.filePath("downloads"),
                   "--card", "Room 12"});
    QByteArray said;
    ASSERT_EQ(waitForLine(browser, said, "LOGGED-IN", 60000), "LOGGED-IN")
        << browser.readAllStandardError().constData();

    dsd.send("NN0130\r");
    QElapsedTimer sinceCode;
    sinceCode.start();
    browser.write("SENT\n");
    const QByteArray shown = waitForLine(browser, said, "SHOWN", 15000);
    const qint64 shownAfterMs = sinceCode.elapsed();
    ASSERT_TRUE(shown.startsWith("SHOWN")) << shown.constData();
    EXPECT_LT(shownAfterMs, 2000);

    dsd.send("NC0130\r");
    browser.write("CANCELLED\n");
    const QByteArray gone = waitForLine(browser, said, "GONE", 30000);
    EXPECT_EQ(gone, "GONE");

    const QByteArray downloaded = waitForLine(browser, said, "DOWNLOADED", 60000);
    ASSERT_TRUE(downloaded.startsWith("DOWNLOADED ")) << downloaded.constData();
    const QString pdf = QString::fromUtf8(downloaded.mid(qstrlen("DOWNLOADED ")));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(10000));
    EXPECT_THAT(text.readAllStandardOutput().toStdString(), HasSubstr("Room 12"));
}

} // namespace
