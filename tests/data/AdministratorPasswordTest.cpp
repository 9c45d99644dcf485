#include "AdministratorPassword.h"
#include "Pbkdf2.h"

#include <gtest/gtest.h>

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

TEST(Pbkdf2HmacSha256, GivesTheKnownKeys) {
    EXPECT_EQ(Pbkdf2HmacSha256("passwd", "salt", 1, 64),
              hex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                  "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
    EXPECT_EQ(Pbkdf2HmacSha256("Password", "NaCl", 80000, 64),
              hex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                  "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"));
    EXPECT_EQ(Pbkdf2HmacSha256("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt",
                               4096, 40),
              hex("348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"
                  "c635518c7dac47e9"));
}

TEST(AdministratorPassword, AHashFitsTheColumnHidesThePasswordAndIgnoresCase) {
    const QString stored = AdministratorPassword::hashed("Secret Nurse");
    EXPECT_LE(stored.size(), 50);
    EXPECT_TRUE(AdministratorPassword::isHashed(stored));
    EXPECT_FALSE(stored.contains("secret", Qt::CaseInsensitive));
    EXPECT_NE(AdministratorPassword::hashed("Secret Nurse"), stored)
        << "each hash has its own salt";

    EXPECT_TRUE(AdministratorPassword::matches(stored, "Secret Nurse"));
    EXPECT_TRUE(AdministratorPassword::matches(stored, "SECRET nurse"));
    EXPECT_FALSE(AdministratorPassword::matches(stored, "Secret Nurse "));
    EXPECT_FALSE(AdministratorPassword::matches(stored, ""));
}

TEST(AdministratorPassword, APlainStoredPasswordStillMatchesIgnoringCase) {
    EXPECT_FALSE(AdministratorPassword::isHashed("Secret"));
    EXPECT_TRUE(AdministratorPassword::matches("Secret", "sECRET"));
    EXPECT_FALSE(AdministratorPassword::matches("Secret", "Secre"));
    // Something that only resembles a hash is a plain password.
    const QString lookalike = "$p$1$short$key";
    EXPECT_FALSE(AdministratorPassword::isHashed(lookalike));
    EXPECT_TRUE(AdministratorPassword::matches(lookalike, "$P$1$SHORT$KEY"));
}

TEST(AdministratorPassword, ATamperedHashMatchesNothing) {
    QString stored = AdministratorPassword::hashed("gate");
    // The key's first character: the last one also carries padding bits a decoder ignores.
    const qsizetype first = stored.lastIndexOf(QLatin1Char('$')) + 1;
    stored[first] = stored.at(first) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_FALSE(AdministratorPassword::matches(stored, "gate"));
}

} // namespace
