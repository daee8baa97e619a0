#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorvel::tests {

// Reads and writes a database file straight through SQLite's C API, beside the code under test,
// so fixtures and checks do not depend on the layer they check.
class SqliteFile {
public:
    explicit SqliteFile(QString path) : m_path(std::move(path)) {}

    // Runs a script of one or more statements; fails the test on an error.
    void exec(const QString &sql) const;
    // The rows of a query, each row's columns joined by "|" (NULL as "NULL").
    QStringList rows(const QString &sql) const;
    QString scalar(const QString &sql) const;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace quorvel::tests
