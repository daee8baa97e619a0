#pragma once

#include <QStringList>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

// The number of each client's orders not yet in a statement, which the dashboard's first frame reads instead of
// counting them among all the orders; and the triggers that keep it equal to the orders, whoever writes them.
// zlecenie_not_included_totals holds, per client id, how many of the orders of that id are not deleted (is_deleted
// is 0) and not in a statement (tables::kInStatementExpression is 0); a row lives while its count is above zero.
// Whether the client exists and is hidden is read with the totals.
//
// A count is a whole number: each change of an order takes the order away from the count it was in and adds it to
// the one it is in now, which stays exact (unlike a sum of costs) and costs the same on any register.
class NotIncludedTotalsSchema {
public:
    // The table and its triggers, empty, for a file without orders (a new file).
    static void create(engine::SqlExecutor &db);
    // Drops whatever of the totals the file holds and builds them anew from the orders. In a transaction of the
    // caller's.
    static void rebuild(engine::SqlExecutor &db);
    // Rebuilds the totals, in a transaction of its own, when any of their objects is missing.
    static void ensure(engine::SqlExecutor &db);
    static bool isComplete(engine::SqlExecutor &db);

    static QStringList triggerNames();
};

} // namespace quorvel::app
