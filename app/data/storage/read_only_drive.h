#pragma once

#include <exception>

namespace quorvel::app {

// Whether a failed write met a file or drive that may only be read, whichever layer said so: SQLite's
// SQLITE_READONLY ("attempt to write a readonly database", a file opened for reading only), or the system's EROFS.
class ReadOnlyDrive {
public:
    static bool isCauseOf(const std::exception &error);
};

} // namespace quorvel::app
