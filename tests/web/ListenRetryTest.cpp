// A browser view whose port is taken comes up by itself once it is free.
#include "ListenRetry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

TEST(ListenRetryTest, TriesATakenPortAgainUntilItIsFreeWithOneLineEachWay) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const quint16 port = other.serverPort();
    QTcpServer server;
    QStringList lines;
    ListenRetry retry(
        server, [&lines](const QString& line) { lines << line; }, 20);
    const QString where = QStringLiteral("http://127.0.0.1:%1/").arg(port);

    retry.listen(QHostAddress::LocalHost, port, where);
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(retry.isTrying());
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_THAT(lines[0].toStdString(),
                HasSubstr("Browser view not started on " + where.toStdString()));

    other.close();
    elapsed.restart();
    while (!server.isListening() && elapsed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(server.isListening());
    EXPECT_FALSE(retry.isTrying());
    EXPECT_EQ(lines, QStringList({lines[0], "Browser view on " + where}));

    // Stopped, it tries no more.
    server.close();
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, port));
    retry.listen(QHostAddress::LocalHost, port, where);
    retry.stop();
    other.close();
    elapsed.restart();
    while (elapsed.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(server.isListening());
    EXPECT_EQ(lines.size(), 3);
}

} // namespace
