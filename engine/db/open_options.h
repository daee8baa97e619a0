#pragma once

#include <functional>

namespace quorvel::engine {

class SqlExecutor;

// How a database file is opened. The create and upgrade callbacks run inside one exclusive
// transaction together with the new version number; the open callback runs after it, every time.
struct OpenOptions {
    int version = 0;
    std::function<void(SqlExecutor &, int version)> onCreate;
    std::function<void(SqlExecutor &, int oldVersion, int newVersion)> onUpgrade;
    std::function<void(SqlExecutor &)> onOpen;
};

} // namespace quorvel::engine
