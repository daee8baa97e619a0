#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel::engine {

// A failed statement or open; the message is SQLite's own text where SQLite gave one, and the code SQLite's result
// code (extended where SQLite gave one, 0 where the failure is not SQLite's).
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message, int code = 0)
        : std::runtime_error(message.toStdString()), m_code(code)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    int code() const { return m_code; }
    // The primary result code (SQLITE_BUSY, SQLITE_FULL, ...), without the extended part.
    int primaryCode() const { return m_code & 0xff; }

private:
    int m_code = 0;
};

// A failure of the schema's upgrade at an open, which was rolled back: the file is as it was before the open.
class DatabaseUpgradeError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

} // namespace quorvel::engine
