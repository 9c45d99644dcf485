#include "Pbkdf2.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// HMAC-SHA256 with its two padded keys worked out once, since PBKDF2 runs it many thousand
// times with the same key.
class HmacSha256 {
public:
    explicit HmacSha256(QByteArray key) {
        if (key.size() > BlockSize)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(BlockSize, '\0');
        m_innerPad = key;
        m_outerPad = key;
        for (int i = 0; i < BlockSize; ++i) {
            m_innerPad[i] = char(m_innerPad[i] ^ 0x36);
            m_outerPad[i] = char(m_outerPad[i] ^ 0x5c);
        }
    }

    QByteArrayView sign(QByteArrayView first, QByteArrayView second = {}) {
        m_inner.reset();
        m_inner.addData(m_innerPad);
        m_inner.addData(first);
        m_inner.addData(second);
        m_outer.reset();
        m_outer.addData(m_outerPad);
        m_outer.addData(m_inner.resultView());
        return m_outer.resultView();
    }

private:
    static constexpr int BlockSize = 64;
    QByteArray m_innerPad;
    QByteArray m_outerPad;
    QCryptographicHash m_inner{QCryptographicHash::Sha256};
    QCryptographicHash m_outer{QCryptographicHash::Sha256};
};

} // namespace

QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations,
                            int length) {
    HmacSha256 mac(password);
    QByteArray key;
    key.reserve(length);
    for (quint32 block = 1; key.size() < length; ++block) {
        char blockIndex[4];
        qToBigEndian(block, blockIndex);
        QByteArray u = mac.sign(salt, QByteArrayView(blockIndex, 4)).toByteArray();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            const QByteArrayView next = mac.sign(u);
            std::copy(next.begin(), next.end(), u.begin());
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        key.append(t);
    }
    key.truncate(length);
    return key;
}
