#pragma once

#include <QByteArray>

// PBKDF2 with HMAC-SHA256 as its pseudo-random function: stretches a password with a salt into
// `length` bytes of key material that cost `iterations` HMAC rounds per 32 bytes to recompute.
QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations,
                            int length);
