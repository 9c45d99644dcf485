#pragma once

#include <QString>

// Whether a file is a Velmora database this program can take over: it opens as SQLite, passes the
// integrity check, holds the tables every schema version has and a settings row, and its schema
// version is not newer than this build's. The file is only read.
class DatabaseFileCheck {
public:
    explicit DatabaseFileCheck(const QString& path);

    bool isUsable() const { return m_problem.isEmpty(); }
    // Why the file cannot be used, as a sentence for the user; empty when it can.
    QString problem() const { return m_problem; }
    // The schema version the file is at (0 before versions were stored).
    int version() const { return m_version; }

private:
    QString m_problem;
    int m_version = 0;
};
