#include "AdministratorPassword.h"

#include "Pbkdf2.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

namespace AdministratorPassword {

namespace {

// About a second on the workstation: slow for guessing, quick enough for a menu click.
constexpr int Rounds = 100000;
constexpr int SaltBytes = 12;
constexpr int KeyBytes = 16;
const QByteArray::Base64Options Encoding =
    QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray keyFor(const QString& plain, const QByteArray& salt, int rounds) {
    return Pbkdf2HmacSha256(plain.toLower().toUtf8(), salt, rounds, KeyBytes);
}

// Both sides always have KeyBytes bytes; look at every byte so the time taken does not tell how
// much of a guess was right.
bool sameKey(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference = char(difference | (a[i] ^ b[i]));
    return difference == 0;
}

} // namespace

bool isHashed(const QString& stored) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\$p\$[1-9][0-9]{0,6}\$[A-Za-z0-9+/]{16}\$[A-Za-z0-9+/]{22}$)"));
    return shape.match(stored).hasMatch();
}

QString hashed(const QString& plain) {
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          SaltBytes / int(sizeof(quint32)));
    return QStringLiteral("$p$%1$%2$%3")
        .arg(Rounds)
        .arg(QString::fromLatin1(salt.toBase64(Encoding)),
             QString::fromLatin1(keyFor(plain, salt, Rounds).toBase64(Encoding)));
}

bool matches(const QString& stored, const QString& typed) {
    if (!isHashed(stored))
        return stored.toLower() == typed.toLower();
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int rounds = parts[2].toInt();
    const QByteArray salt = QByteArray::fromBase64(parts[3].toLatin1(), Encoding);
    const QByteArray key = QByteArray::fromBase64(parts[4].toLatin1(), Encoding);
    return sameKey(keyFor(typed, salt, rounds), key);
}

} // namespace AdministratorPassword
