#pragma once

#include <QStringList>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

// The totals that the statistics of a period (a week, a month, all time) read instead of its orders, and the triggers
// that keep them equal to the orders, whoever writes them. zlecenie_day_totals holds, per day and client, what that
// day counts of the client's orders that are not deleted: their number, how many carry a cost and the sum of those
// costs, by the day of their date; and how many were sent late, by the day they were sent. A row lives while one of
// its counts is above zero; whether the client is hidden is read with the totals.
//
// A day is the one the database reads from the stored time (date()). The totals count an order only where that day
// is the one its text begins with, as it is in every time this program writes: a period's statement then takes the
// same orders from the totals as from the texts. The others (a time with an offset that moves it to another day, a
// text the database reads as a date but that does not begin with it) are left to the statement, through the partial
// index of those orders (tables::kOrderOddDatesIndex).
//
// A change of an order counts again, from the orders, every day it was and is in (two indexes of the order's client,
// tables::kOrderByClientDayIndex and tables::kOrderLatenessIndex, hold what that reads), so that no sum drifts by
// adding and taking away.
class OrderTotalsSchema {
public:
    // The table, its triggers and the index, empty, for a file without orders (a new file).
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
