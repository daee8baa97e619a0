#pragma once

#include <QtGlobal>

#include <functional>

namespace quorvel::engine {

class SqlExecutor;

// How a database file is opened. The create and upgrade callbacks run inside one exclusive
// transaction together with the new version number; the open callback runs after it, every time.
struct OpenOptions {
    // Runs first, on the open connection before anything is written into the file: a DatabaseError it throws
    // refuses the file, which is closed as it was, and the open fails with that error.
    std::function<void(SqlExecutor &)> admit;
    int version = 0;
    std::function<void(SqlExecutor &, int version)> onCreate;
    std::function<void(SqlExecutor &, int oldVersion, int newVersion)> onUpgrade;
    std::function<void(SqlExecutor &)> onOpen;
    // The file must open for writing: one the connection can only read (a read-only file or drive) fails the open
    // with SQLITE_READONLY before anything else runs.
    bool writable = false;
    // After an open that failed on a full drive, on the file as it was: the bytes the callbacks want to add to it.
    // The open's error carries it (DatabaseError::roomToFill).
    std::function<qint64(SqlExecutor &)> roomToFill;
};

} // namespace quorvel::engine
