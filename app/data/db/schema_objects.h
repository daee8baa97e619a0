#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

// What the parts of the schema that are built from other tables (totals kept by triggers) share: whether a file holds
// all of their objects, and their building in a transaction of its own.
class SchemaObjects {
public:
    // An object of the schema: its type ("table", "trigger", "index") and its name.
    using Object = std::pair<QString, QString>;

    static bool allPresent(engine::SqlExecutor &db, const QList<Object> &objects);
    // Runs `work` in an immediate transaction: committed when it returns, rolled back when it throws.
    static void inTransaction(engine::SqlExecutor &db, const std::function<void()> &work);
};

} // namespace quorvel::app
