#include "CentralFixture.h"
#include "GroupSettings.h"

#include <QProcess>

namespace {

struct ToolRun {
    int exitCode;
    QString out;
    QString err;
};

ToolRun tool(const QString& name, const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("VELMORA_BIN_DIR") + "/" + name, args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

using GroupToolsTest = CentralFixture;

TEST_F(GroupToolsTest, SetUpACentralDatabaseAndAHomeFromTheCommandLine) {
    const QString fresh = databaseName + "_tool";
    groupServer().createDatabase(fresh);
    const QString pg = groupServer().connInfo(fresh);
    ToolRun run = tool("velmora-group", {"check", "--pg", pg});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains("The central database is not set up.")) << run.out.toStdString();
    run = tool("velmora-group", {"init", "--pg", pg});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    run = tool("velmora-group", {"check", "--pg", pg});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(tool("velmora-group", {"init", "--pg", pg}).exitCode, 1) << "never twice";
    EXPECT_EQ(tool("velmora-group", {"upgrade", "--pg", pg}).exitCode, 0);
    const QString role = fresh + "_home";
    const QString password = groupServer().passwordFile(role, "secret");
    run = tool("velmora-group",
               {"add-home", "--pg", pg, "--role", role, "--password-file", password});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(tool("velmora-group", {"check", "--pg", "host=/nowhere dbname=x"}).exitCode, 1);

    home.execute("INSERT INTO Settings (AdminPassword) VALUES ('')");
    run = tool("velmora-db",
               {"group-configure", home.path(), "--host", "127.0.0.1", "--port",
                QString::number(groupServer().port()), "--database", fresh, "--user", role,
                "--password-file", password, "--home-name", "Rosewood", "--tls", "disable"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    GroupSettings stored = GroupSettings::load(home.db());
    EXPECT_EQ(stored.user, role);
    EXPECT_EQ(stored.homeName, "Rosewood");
    EXPECT_FALSE(stored.homeId.isEmpty());
    EXPECT_FALSE(stored.shareResidentNames);

    const QString id = stored.homeId;
    run = tool("velmora-db", {"group-configure", home.path(), "--share-names", "yes"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    stored = GroupSettings::load(home.db());
    EXPECT_TRUE(stored.shareResidentNames);
    EXPECT_EQ(stored.homeId, id) << "the home keeps its identifier";
    EXPECT_EQ(stored.user, role) << "options not given keep their values";

    EXPECT_EQ(tool("velmora-db", {"group-configure", home.path(), "--port", "70000"}).exitCode, 1);
    EXPECT_EQ(tool("velmora-db", {"group-configure", home.path(), "--off"}).exitCode, 0);
    EXPECT_FALSE(GroupSettings::load(home.db()).isConfigured());
}

} // namespace
