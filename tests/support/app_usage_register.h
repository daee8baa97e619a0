#pragma once

#include "tests/support/sqlite_file.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {
class AppUsageStore;
}

namespace quorvel::tests {

// Every part of the usage totals, spelled here apart from the schema that makes them: what a file of version 6 does
// not hold yet.
inline const QString kDropAppUsageTotals = QStringLiteral(
    "DROP TRIGGER app_usage_totals_insert; DROP TRIGGER app_usage_totals_delete; DROP TRIGGER app_usage_totals_grow; "
    "DROP TRIGGER app_usage_totals_move; DROP TRIGGER app_usage_totals_order_insert; "
    "DROP TRIGGER app_usage_totals_order_delete; DROP TRIGGER app_usage_totals_order_move; "
    "DROP TABLE app_usage_day_totals; DROP TABLE app_usage_order_totals; DROP TABLE app_usage_order_days; "
    "DROP TABLE app_usage_client_day_totals;");

// A small register of app usage made to catch totals that drift from their rows: days at the ends of months and
// years, a leap day and the day the clocks go forward in Europe; applications whose names differ only in case, in
// accents or by a space; usage on no order, on orders of two clients, on an order without a client and on an order
// id with no order; rows of no seconds, many equal totals, rows without an update time and rows updated on the next
// day. Beside it, the page's readings as plain queries over the usage rows (grouping app_usage_daily itself, as the
// page first read it), through SQLite's C API.
class AppUsageRegister {
public:
    // Clients 1 and 2 own orders 7, 8 and 9; order 10 has no client, order 500 is not there; client 3 has no order.
    static void write(const SqliteFile &file);

    // One reading the page can ask for: the filters and the range of days, both ends included.
    struct Reading {
        std::optional<qint64> clientId;
        std::optional<qint64> orderId;
        std::optional<std::pair<QDate, QDate>> days;
        QString name() const;
    };
    // Every client and order filter over the register (with clients and orders it does not hold), over every range.
    static QList<Reading> readings();

    // The first of the readings whose store answer differs from the plain query's, told with both answers; empty
    // when every reading agrees.
    static QString firstDifference(app::AppUsageStore &store, const SqliteFile &file, const QList<Reading> &readings);

    // Every totals table as grouping the usage rows gives it now, and as the file holds it: one line per total.
    static QStringList groupedTotals(const SqliteFile &file);
    static QStringList storedTotals(const SqliteFile &file);
};

} // namespace quorvel::tests
