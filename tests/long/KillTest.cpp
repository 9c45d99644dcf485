// The call log survives the program being killed at any moment while it pages hard.
#include "Database.h"
#include "HeadlessProgram.h"
#include "ProgramFolder.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

constexpr int CallPoints = 40;
constexpr int Kills = 50;

// A database whose group repeats every 3 seconds without end, to Anna and Bob, for Room 12 and
// the beds 1 to 40, with no spacing between page commands.
void createBusyDatabase(const QString& path) {
    ProgramFolder::createDatabase(path, 3, 1000, true);
    ProgramFolder::addBeds(path, CallPoints);
}

// Pages (not cancellations) that reached the pager unit, by pager user and call-point name. A
// command cut short by the kill counts once its name has arrived.
void countPages(const QByteArray& bytes, std::map<std::pair<QString, QString>, int>& pages) {
    static const QRegularExpression page(
        QStringLiteral(R"(CA\d+ 3 Paging (\w+): Go to (Room 12|Bed \d+) Patient)"));
    QRegularExpressionMatchIterator matches = page.globalMatch(QString::fromLatin1(bytes));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        ++pages[{match.captured(1), match.captured(2)}];
    }
}

TEST(KillTest, EveryPageThatReachedTheLineIsLoggedAfterFiftyKills) {
    ProgramFolder folder;
    const QString path = folder.filePath("Devadod.mdb");
    createBusyDatabase(path);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> bed(1, CallPoints);
    std::uniform_int_distribution<int> lifetimeMs(300, 4000);
    std::bernoulli_distribution cancel(0.3);
    std::map<std::pair<QString, QString>, int> received;
    int totalPages = 0;

    for (int kill = 0; kill < Kills; ++kill) {
        HeadlessProgram velmora(folder);
        ASSERT_TRUE(velmora.start(path))
            << "run " << kill << ": " << velmora.output().toStdString();
        QByteArray bytes;
        const int killAfterMs = lifetimeMs(random);
        QElapsedTimer running;
        running.start();
        while (running.elapsed() < killAfterMs) {
            const QByteArray code =
                QString::asprintf("%s%04d\r", cancel(random) ? "NC" : "NN", 200 + bed(random))
                    .toLatin1();
            velmora.send(code);
            bytes += velmora.takePagerBytes(50);
        }
        velmora.kill();
        bytes += velmora.takePagerBytes();
        countPages(bytes, received);
        totalPages += int(bytes.count("Paging "));

        const QString name = QUuid::createUuid().toString();
        {
            const QSqlDatabase db = Database::open(path, name);
            ASSERT_EQ(Database::scalar(db, "PRAGMA integrity_check").toString(), "ok")
                << "after kill " << kill;
            for (const auto& [key, count] : received) {
                const int logged =
                    Database::scalar(db,
                                     "SELECT count(*) FROM CallTransactionPagers p JOIN "
                                     "CallTransactions t ON t.TransID = p.TransactionID "
                                     "WHERE p.PagerUser = ? AND trim(t.CallPoint) = ?",
                                     {key.first, key.second})
                        .toInt();
                ASSERT_GE(logged, count)
                    << "after kill " << kill << ": pages to " << key.first.toStdString() << " for "
                    << key.second.toStdString() << " on the line";
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    RecordProperty("PagesOnTheLine", totalPages);
    EXPECT_GT(totalPages, Kills) << "the program hardly paged before it was killed";
}

} // namespace
