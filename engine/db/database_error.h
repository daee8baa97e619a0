#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel::engine {

// A failed statement or open; the message is SQLite's own text where SQLite gave one.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace quorvel::engine
