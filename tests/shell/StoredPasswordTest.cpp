#include "AdministratorMode.h"
#include "AdministratorPassword.h"
#include "ShellFixture.h"

#include <QFile>

namespace {

class StoredPasswordTest : public ShellFixture {
protected:
    QString stored() const {
        return database.scalar("SELECT AdminPassword FROM Settings").toString();
    }
    void typePassword(const QString& answer) {
        prompt.inputAnswers.push_back(answer);
        window->toggleAdministratorMode();
    }
};

TEST_F(StoredPasswordTest, APlainPasswordIsHashedTheFirstTimeItIsTypedRightAndStillWorks) {
    loadWindow();
    typePassword("wrong");
    EXPECT_EQ(stored(), "Secret") << "a wrong answer changes nothing";
    EXPECT_FALSE(AdministratorMode::isOn());

    typePassword("SECRET");
    EXPECT_TRUE(AdministratorMode::isOn());
    EXPECT_TRUE(AdministratorPassword::isHashed(stored())) << stored().toStdString();
    EXPECT_TRUE(AdministratorPassword::matches(stored(), "secret"));
    database.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    QFile file(database.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Secret")) << "the database file shows the password";

    window->toggleAdministratorMode();
    typePassword("sEcReT");
    EXPECT_TRUE(AdministratorMode::isOn()) << "the hash accepts any letter case";
    window->toggleAdministratorMode();
}

} // namespace
