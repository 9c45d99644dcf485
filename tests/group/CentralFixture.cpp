#include "CentralFixture.h"

#include "CentralConnection.h"
#include "CentralSchema.h"
#include "DbValue.h"

#include <QSqlQuery>
#include <QUuid>

#include <atomic>
#include <memory>

namespace {

std::unique_ptr<PostgresServer> server;
std::atomic<int> counter{0};

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override { server = std::make_unique<PostgresServer>(); }
    void TearDown() override { server.reset(); }
};

[[maybe_unused]] const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

QString unique(const char* prefix) {
    return QString("%1_%2_%3").arg(prefix).arg(getpid()).arg(++counter);
}

} // namespace

PostgresServer& groupServer() {
    return *server;
}

void CentralFixture::SetUp() {
    ASSERT_TRUE(server && server->error().isEmpty()) << server->error().toStdString();
    databaseName = unique("central");
    server->createDatabase(databaseName);
    m_connection = "owner-" + databaseName;
    CentralSchema::init(CentralConnection::open(server->connInfo(databaseName), m_connection));
}

void CentralFixture::TearDown() {
    if (!m_connection.isEmpty())
        CentralConnection::close(m_connection);
}

void CentralFixture::reconnectCentral() {
    CentralConnection::close(m_connection);
    CentralConnection::open(server->connInfo(databaseName), m_connection);
}

QSqlDatabase CentralFixture::central() const {
    return QSqlDatabase::database(m_connection, false);
}

QVariant CentralFixture::centralScalar(const QString& sql, const QVariantList& params) const {
    QSqlQuery query(central());
    query.prepare(sql);
    for (const QVariant& value : params)
        query.addBindValue(value);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    return query.next() ? query.value(0) : QVariant();
}

QString CentralFixture::createHomeRole() {
    const QString role = unique("home");
    CentralSchema::createLoginRole(central(), role, role + "-password");
    return role;
}

GroupSettings CentralFixture::homeSettings(const QString& role, const QString& homeName) const {
    GroupSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server->port();
    settings.database = databaseName;
    settings.user = role;
    settings.passwordFile = server->passwordFile(role, role + "-password");
    settings.tlsMode = "disable";
    settings.homeName = homeName;
    settings.homeId = GroupSettings::newHomeId();
    return settings;
}

qint64 CentralFixture::logCall(const QDateTime& start, const QDateTime& end,
                               const QVariant& durationSeconds, const QString& code,
                               const QString& name) {
    home.execute("INSERT INTO CallTransactions (CallPointCode, CallPoint, CallCode, CallStart, "
                 "CallEnd, DurationSeconds) VALUES (?, ?, 'NN', ?, ?, ?)",
                 {code, name, DbValue::fromDateTime(start),
                  end.isValid() ? DbValue::fromDateTime(end) : QVariant(), durationSeconds});
    return home.scalar("SELECT max(TransID) FROM CallTransactions").toLongLong();
}

qint64 CentralFixture::logPage(qint64 transId, const QDateTime& sent, const QVariant& state,
                               bool escalation) {
    home.execute("INSERT INTO CallTransactionPagers (TransactionID, PagerNumber, PagerGroup, "
                 "PagerUser, DateTimePageSent, PageState, DateTimePageLeft, IsEscalation) "
                 "VALUES (?, 7, 'Day staff', 'Ann', ?, ?, ?, ?)",
                 {transId, DbValue::fromDateTime(sent), state,
                  state.toInt() == 1 ? DbValue::fromDateTime(sent) : QVariant(),
                  escalation ? 1 : 0});
    return home.scalar("SELECT max(ID) FROM CallTransactionPagers").toLongLong();
}
