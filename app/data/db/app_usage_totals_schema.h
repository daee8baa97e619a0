#pragma once

#include <QList>
#include <QStringList>

#include <functional>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

// The totals the app-usage page reads instead of grouping every usage row (app_usage_daily) again, and the triggers
// that keep them equal to the rows, whoever writes them:
//
// - app_usage_day_totals: seconds, row count and latest time per day and application (the page for all clients);
// - app_usage_order_totals: seconds and row count per order and application (one order or client, all time);
// - app_usage_order_days: row count and latest time per order and day (the latest time and the first and last days
//   of one order or client; the days an order has usage on);
// - app_usage_client_day_totals: seconds and row count per client, day and application, over the usage of the
//   client's orders as they are now (one client over a range of days): an order given to another client, deleted, or
//   made with the id of usage booked earlier moves its usage with it.
//
// "Latest time" is the update time, or the midnight of the day for a row without one, the largest as text. A totals
// row lives as long as a usage row counts in it, so a group of rows whose seconds add up to nothing is still listed.
// The triggers see inserts, updates and deletes; a REPLACE of a usage row deletes the old one without them (SQLite
// fires delete triggers for a REPLACE only with recursive triggers on), so the usage rows are only ever upserted.
class AppUsageTotalsSchema {
public:
    // The tables and triggers, empty, for a file whose usage table is empty (a new file).
    static void create(engine::SqlExecutor &db);
    // Drops whatever of the totals the file holds and builds them anew from the usage rows. In a transaction of the
    // caller's.
    static void rebuild(engine::SqlExecutor &db);
    // The same rebuild in the steps an upgrade shows one by one: one per totals table filled, each of them a grouped
    // pass over the usage rows. Run in their order, in a transaction of the caller's.
    static QList<std::function<void(engine::SqlExecutor &)>> rebuildSteps();
    // Rebuilds the totals, in a transaction of its own, when any of their tables or triggers is missing.
    static void ensure(engine::SqlExecutor &db);
    static bool isComplete(engine::SqlExecutor &db);
    // The bytes the totals will take once built from the usage rows the file holds now: the totals each table will
    // hold, counted as the distinct keys of the rows (many rows share a total), at the size of their cells and with
    // the room SQLite leaves on a page. A pass over the usage rows per table, keeping only the distinct keys.
    static qint64 bytesToBuild(engine::SqlExecutor &db);

    static QStringList tableNames();
    static QStringList triggerNames();
};

} // namespace quorvel::app
