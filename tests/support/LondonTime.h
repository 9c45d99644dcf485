#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// The test process keeps the clock of a home in England while the object lives: GMT in winter,
// BST from the last Sunday of March to the last Sunday of October.
class LondonTime {
public:
    LondonTime() : m_previous(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "Europe/London");
        tzset();
    }
    ~LondonTime() {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    LondonTime(const LondonTime&) = delete;
    LondonTime& operator=(const LondonTime&) = delete;

private:
    QByteArray m_previous;
    bool m_hadZone;
};
