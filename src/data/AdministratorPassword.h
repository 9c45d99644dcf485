#pragma once

#include <QString>

// The administrator password as the settings row keeps it. It is stored as a salted PBKDF2 hash
// of its lower-cased text, so the comparison stays case-insensitive while the database file no
// longer shows the password to whoever opens it. A hash fits the 50-character column:
// "$p$" + rounds + "$" + salt + "$" + key, salt and key in unpadded base64.
namespace AdministratorPassword {

// True when the typed text is the stored password, ignoring letter case. The stored value is
// either a hash made by hashed() or, in a database from before hashing, the plain text.
bool matches(const QString& stored, const QString& typed);

// The value to store for a password, with a fresh random salt.
QString hashed(const QString& plain);

// True when the stored value is a hash; a plain one is replaced by its hash once it is checked.
bool isHashed(const QString& stored);

} // namespace AdministratorPassword
