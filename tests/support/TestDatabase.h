#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A fresh database file with the complete current schema in a temporary folder, open as the
// shared connection, removed with the object.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QSqlDatabase& db() const { return m_db; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // A second connection to the same file, as another part of the program would have.
    QSqlDatabase openSecondConnection();

    int execute(const QString& sql, const QVariantList& params = {}) const;
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QSqlDatabase m_db;
    QStringList m_connections;
};
