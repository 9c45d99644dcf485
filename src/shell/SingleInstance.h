#pragma once

#include <QLockFile>
#include <QString>

// One running Velmora per user: a lock file in the user's runtime folder, held for the life of the
// object. A lock left by a process that died is taken over.
class SingleInstance {
public:
    SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // False when another instance of this user holds the lock.
    bool acquire();

    static QString lockFilePath();

private:
    QLockFile m_lock;
};
