#include "app/data/db/order_totals_schema.h"

#include "app/data/db/schema_objects.h"
#include "app/data/db/table_names.h"
#include "engine/db/sql_executor.h"

#include <QList>

namespace quorvel::app {

namespace {
namespace order_totals {

const QString kCreateTable = QStringLiteral(
    "CREATE TABLE %1 (day TEXT NOT NULL, client_id INTEGER NOT NULL, orders INTEGER NOT NULL, "
    "costed INTEGER NOT NULL, revenue REAL, late INTEGER NOT NULL, PRIMARY KEY (day, client_id)) WITHOUT ROWID")
                                 .arg(tables::kOrderDayTotals);

// The totals by client, each client's days a range of it that holds its figures.
const QString kCreateByClientIndex =
    QStringLiteral("CREATE INDEX %1 ON %2 (client_id, day, orders, costed, revenue, late)")
        .arg(tables::kOrderDayTotalsByClient, tables::kOrderDayTotals);

const QString kCreateOddIndex = QStringLiteral("CREATE INDEX %1 ON %2 (klient_id) WHERE %3")
                                    .arg(tables::kOrderOddDatesIndex, tables::kOrder, tables::kOddDatesCondition);

// Whether a stored time's text begins with the day the database reads from it.
QString beginsWithItsDay(const QString &column)
{
    return QStringLiteral("date(%1) = substr(%1, 1, 10)").arg(column);
}

// Counts again the day `day` of the client `client` (SQL expressions of the trigger's row): the row of the totals is
// written anew from the orders, or goes when nothing of that day counts.
QString countDayAgain(const QString &day, const QString &client)
{
    // The late orders are a value of the row, not a table joined with the others: SQLite runs a join of such one-row
    // tables several times slower, on every write of an order.
    return QStringLiteral(
               "INSERT OR REPLACE INTO %1 (day, client_id, orders, costed, revenue, late) "
               "SELECT %2, %3, o.orders, o.costed, o.revenue, (SELECT COUNT(*) FROM %4 WHERE %6 = 1 AND klient_id = %3 "
               "AND %7 = %2 AND is_deleted = 0 AND substr(to_accept_date, 1, 10) = %2) "
               "FROM (SELECT COUNT(*) AS orders, COUNT(total_cost) AS costed, SUM(total_cost) AS revenue FROM %4 "
               "WHERE klient_id = %3 AND %5 = %2 AND is_deleted = 0 AND substr(data_zlecenia, 1, 10) = %2) o "
               "WHERE %2 IS NOT NULL AND %3 IS NOT NULL; "
               "DELETE FROM %1 WHERE day = %2 AND client_id = %3 AND orders = 0 AND late = 0;")
        .arg(tables::kOrderDayTotals, day, client, tables::kOrder, tables::kOrderDayExpression,
             tables::kSentLateExpression, tables::kAcceptDayExpression);
}

// The days an order row ("new" or "old") is counted on: the day of its date and the day it was sent.
QString countDaysOf(const QString &row)
{
    const QString client = row + QStringLiteral(".klient_id");
    return countDayAgain(QStringLiteral("date(%1.data_zlecenia)").arg(row), client) + QLatin1Char(' ') +
           countDayAgain(QStringLiteral("date(%1.to_accept_date)").arg(row), client);
}

// The columns whose change may move an order between the totals' rows.
const QStringList kCountedColumns{QStringLiteral("klient_id"),      QStringLiteral("data_zlecenia"),
                                  QStringLiteral("total_cost"),     QStringLiteral("is_deleted"),
                                  QStringLiteral("to_accept_date"), QStringLiteral("deadline"),
                                  QStringLiteral("last_deadline")};

struct Trigger {
    QString name;
    QString sql;
};

const QList<Trigger> &triggers()
{
    static const QList<Trigger> all = [] {
        const QString insert = QStringLiteral("zlecenie_day_totals_insert");
        const QString remove = QStringLiteral("zlecenie_day_totals_delete");
        const QString update = QStringLiteral("zlecenie_day_totals_update");
        QStringList changed;
        for (const QString &column : kCountedColumns)
            changed << QStringLiteral("old.%1 IS NOT new.%1").arg(column);
        const QString newRow = QStringLiteral("new");
        const QString oldRow = QStringLiteral("old");
        return QList<Trigger>{
            {insert, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
                         .arg(insert, tables::kOrder, countDaysOf(newRow))},
            {remove, QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
                         .arg(remove, tables::kOrder, countDaysOf(oldRow))},
            {update, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5 %6 END")
                         .arg(update, kCountedColumns.join(QStringLiteral(", ")), tables::kOrder,
                              changed.join(QStringLiteral(" OR ")), countDaysOf(oldRow), countDaysOf(newRow))},
        };
    }();
    return all;
}

// Fills the empty totals from the orders in one grouped pass.
QString fillTable()
{
    return QStringLiteral(
               "INSERT INTO %1 (day, client_id, orders, costed, revenue, late) "
               "SELECT day, client, SUM(orders), SUM(costed), SUM(revenue), SUM(late) FROM ("
               "SELECT %2 AS day, klient_id AS client, 1 AS orders, total_cost IS NOT NULL AS costed, "
               "total_cost AS revenue, 0 AS late FROM %3 WHERE is_deleted = 0 AND klient_id IS NOT NULL AND %4 "
               "UNION ALL SELECT %5, klient_id, 0, 0, NULL, 1 FROM %3 WHERE is_deleted = 0 AND klient_id IS NOT NULL "
               "AND %6 = 1 AND %7) GROUP BY day, client")
        .arg(tables::kOrderDayTotals, tables::kOrderDayExpression, tables::kOrder,
             beginsWithItsDay(QStringLiteral("data_zlecenia")), tables::kAcceptDayExpression,
             tables::kSentLateExpression, beginsWithItsDay(QStringLiteral("to_accept_date")));
}

void drop(engine::SqlExecutor &db)
{
    for (const Trigger &t : triggers())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + t.name);
    db.execute(QStringLiteral("DROP INDEX IF EXISTS ") + tables::kOrderOddDatesIndex);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + tables::kOrderDayTotals);
}

} // namespace order_totals
} // namespace

QStringList OrderTotalsSchema::triggerNames()
{
    QStringList names;
    for (const order_totals::Trigger &t : order_totals::triggers())
        names.append(t.name);
    return names;
}

void OrderTotalsSchema::create(engine::SqlExecutor &db)
{
    db.execute(order_totals::kCreateTable);
    db.execute(order_totals::kCreateByClientIndex);
    db.execute(order_totals::kCreateOddIndex);
    for (const order_totals::Trigger &t : order_totals::triggers())
        db.execute(t.sql);
}

void OrderTotalsSchema::rebuild(engine::SqlExecutor &db)
{
    order_totals::drop(db);
    db.execute(order_totals::kCreateTable);
    db.execute(order_totals::fillTable());
    db.execute(order_totals::kCreateByClientIndex);
    db.execute(order_totals::kCreateOddIndex);
    for (const order_totals::Trigger &t : order_totals::triggers())
        db.execute(t.sql);
}

bool OrderTotalsSchema::isComplete(engine::SqlExecutor &db)
{
    QList<SchemaObjects::Object> objects{{QStringLiteral("table"), tables::kOrderDayTotals},
                                         {QStringLiteral("index"), tables::kOrderDayTotalsByClient},
                                         {QStringLiteral("index"), tables::kOrderOddDatesIndex}};
    for (const QString &name : triggerNames())
        objects.append({QStringLiteral("trigger"), name});
    return SchemaObjects::allPresent(db, objects);
}

void OrderTotalsSchema::ensure(engine::SqlExecutor &db)
{
    if (!isComplete(db))
        SchemaObjects::inTransaction(db, [&db] { rebuild(db); });
}

} // namespace quorvel::app
