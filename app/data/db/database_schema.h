#pragma once

#include <QString>

#include <functional>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

// The layout of the database file: what a new file gets, how older files are brought up to date,
// and what every open adds when a file of any earlier layout still lacks it.
class DatabaseSchema {
public:
    // Whose tables a database file holds, read without changing it: `empty` is a file with no tables at version 0
    // (one this program is about to fill), `ours` a file at version 1 or later with every table of the first layout
    // and the columns it had, `foreign` anything else (another program's tables, or a version without our tables).
    // Our tables are only ever written into an empty file or one of ours.
    enum class Layout { empty, ours, foreign };
    static Layout layoutOf(engine::SqlExecutor &db);

    static void onCreate(engine::SqlExecutor &db, int version);
    // Tells how far an upgrade has come: `done` of `total` steps are behind.
    using StepReport = std::function<void(int done, int total)>;

    static void onUpgrade(engine::SqlExecutor &db, int oldVersion, int newVersion);
    // The upgrade from `oldVersion`, in steps that `report` hears of: once before the first and after each. The
    // steps that take long on a large file (the totals built from every usage row) are one step each.
    static void upgrade(engine::SqlExecutor &db, int oldVersion, const StepReport &report);
    static void onOpen(engine::SqlExecutor &db);
    // The bytes that the upgrade and the open add to a file that still lacks parts of this version's layout (on a
    // current file, little more than nothing), measured on the file: the usage totals at most twice the size of the usage
    // rows they group with their index, each missing index of a table and the orders' totals an entry per row, and a little
    // for the schema's own pages. Read without writing; on the database's thread.
    static qint64 roomToComplete(engine::SqlExecutor &db);

    static void addColumnIfMissing(engine::SqlExecutor &db, const QString &table, const QString &column,
                                   const QString &definition);
    static bool objectExists(engine::SqlExecutor &db, const QString &name, const QString &type);

private:
    static void migrateFrom1To2(engine::SqlExecutor &db);
    static void ensureFtsStructures(engine::SqlExecutor &db);
    static void ensureZlecenieColumns(engine::SqlExecutor &db);
    static void ensureClientColumns(engine::SqlExecutor &db);
    static void ensureWorkSessionColumns(engine::SqlExecutor &db);
    static void ensureCorrectionSessionColumns(engine::SqlExecutor &db);
    static void ensureAppUsageTables(engine::SqlExecutor &db);
    static void ensureQueryIndexes(engine::SqlExecutor &db);
};

} // namespace quorvel::app
