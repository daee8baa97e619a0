#include "app/data/db/app_usage_totals_schema.h"

#include "app/data/db/schema_objects.h"
#include "app/data/db/table_names.h"
#include "engine/db/sql_executor.h"

namespace quorvel::app {

namespace {
namespace usage_totals {

const QStringList &createTables()
{
    static const QStringList statements{
        QStringLiteral("CREATE TABLE app_usage_day_totals (date TEXT NOT NULL, app_name TEXT NOT NULL, "
                       "seconds INTEGER NOT NULL, last_updated TEXT NOT NULL, usage_rows INTEGER NOT NULL, "
                       "PRIMARY KEY (date, app_name)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE app_usage_order_totals (order_id INTEGER NOT NULL, app_name TEXT NOT NULL, "
                       "seconds INTEGER NOT NULL, usage_rows INTEGER NOT NULL, "
                       "PRIMARY KEY (order_id, app_name)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE app_usage_order_days (order_id INTEGER NOT NULL, date TEXT NOT NULL, "
                       "last_updated TEXT NOT NULL, usage_rows INTEGER NOT NULL, "
                       "PRIMARY KEY (order_id, date)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE app_usage_client_day_totals (client_id INTEGER NOT NULL, date TEXT NOT NULL, "
                       "app_name TEXT NOT NULL, seconds INTEGER NOT NULL, usage_rows INTEGER NOT NULL, "
                       "PRIMARY KEY (client_id, date, app_name)) WITHOUT ROWID"),
    };
    return statements;
}

// The bodies below name the usage row or order row they follow "$"; a trigger puts "new" or "old" in its place.
QString about(QString body, const QString &row)
{
    return body.replace(QStringLiteral("$."), row + QLatin1Char('.'));
}

// A usage row's latest time.
const QString kRowLatest = QStringLiteral("COALESCE($.updated_at, $.date || ' 00:00:00')");

// Counts a usage row in every total it belongs to; in the client's totals only while its order has a client.
QString addUsage(const QString &row)
{
    return about(
        QStringLiteral("INSERT INTO app_usage_day_totals (date, app_name, seconds, last_updated, usage_rows) "
                       "VALUES ($.date, $.app_name, $.seconds, %1, 1) "
                       "ON CONFLICT (date, app_name) DO UPDATE SET seconds = seconds + excluded.seconds, "
                       "last_updated = MAX(last_updated, excluded.last_updated), usage_rows = usage_rows + 1; "
                       "INSERT INTO app_usage_order_totals (order_id, app_name, seconds, usage_rows) "
                       "VALUES ($.order_id, $.app_name, $.seconds, 1) "
                       "ON CONFLICT (order_id, app_name) DO UPDATE SET seconds = seconds + excluded.seconds, "
                       "usage_rows = usage_rows + 1; "
                       "INSERT INTO app_usage_order_days (order_id, date, last_updated, usage_rows) "
                       "VALUES ($.order_id, $.date, %1, 1) "
                       "ON CONFLICT (order_id, date) DO UPDATE SET "
                       "last_updated = MAX(last_updated, excluded.last_updated), usage_rows = usage_rows + 1; "
                       "INSERT INTO app_usage_client_day_totals (client_id, date, app_name, seconds, usage_rows) "
                       "SELECT o.klient_id, $.date, $.app_name, $.seconds, 1 FROM zlecenie o "
                       "WHERE o.id = $.order_id AND o.klient_id IS NOT NULL "
                       "ON CONFLICT (client_id, date, app_name) DO UPDATE SET "
                       "seconds = seconds + excluded.seconds, usage_rows = usage_rows + 1;")
            .arg(kRowLatest),
        row);
}

// Takes a usage row out of its totals (the row is no longer in the usage table): a total it was the last row of goes,
// and a latest time it held is read again from the rows that are left.
QString removeUsage(const QString &row)
{
    return about(
        QStringLiteral(
            "UPDATE app_usage_day_totals SET seconds = seconds - $.seconds, usage_rows = usage_rows - 1 "
            "WHERE date = $.date AND app_name = $.app_name; "
            "DELETE FROM app_usage_day_totals WHERE date = $.date AND app_name = $.app_name AND usage_rows = 0; "
            "UPDATE app_usage_day_totals SET last_updated = (SELECT MAX(COALESCE(u.updated_at, u.date || ' 00:00:00')) "
            "FROM app_usage_daily u WHERE u.date = $.date AND u.app_name = $.app_name) "
            "WHERE date = $.date AND app_name = $.app_name AND last_updated = %1; "
            "UPDATE app_usage_order_totals SET seconds = seconds - $.seconds, usage_rows = usage_rows - 1 "
            "WHERE order_id = $.order_id AND app_name = $.app_name; "
            "DELETE FROM app_usage_order_totals WHERE order_id = $.order_id AND app_name = $.app_name "
            "AND usage_rows = 0; "
            "UPDATE app_usage_order_days SET usage_rows = usage_rows - 1 WHERE order_id = $.order_id AND date = "
            "$.date; "
            "DELETE FROM app_usage_order_days WHERE order_id = $.order_id AND date = $.date AND usage_rows = 0; "
            "UPDATE app_usage_order_days SET last_updated = (SELECT MAX(COALESCE(u.updated_at, u.date || ' 00:00:00')) "
            "FROM app_usage_daily u WHERE u.date = $.date AND u.order_id = $.order_id) "
            "WHERE order_id = $.order_id AND date = $.date AND last_updated = %1; "
            "UPDATE app_usage_client_day_totals SET seconds = seconds - $.seconds, usage_rows = usage_rows - 1 "
            "WHERE client_id = (SELECT klient_id FROM zlecenie WHERE id = $.order_id) AND date = $.date "
            "AND app_name = $.app_name; "
            "DELETE FROM app_usage_client_day_totals "
            "WHERE client_id = (SELECT klient_id FROM zlecenie WHERE id = $.order_id) AND date = $.date "
            "AND app_name = $.app_name AND usage_rows = 0;")
            .arg(kRowLatest),
        row);
}

// The sampler's update: the same day, application and order, more seconds, a latest time not earlier. Every total
// the row is in grows by the difference; no latest time has to be read again.
const QString kSameRowNotEarlier = QStringLiteral(
    "new.date IS old.date AND new.app_name IS old.app_name AND new.order_id IS old.order_id AND "
    "COALESCE(new.updated_at, new.date || ' 00:00:00') >= COALESCE(old.updated_at, old.date || ' 00:00:00')");

QString growUsage()
{
    return QStringLiteral(
        "UPDATE app_usage_day_totals SET seconds = seconds + new.seconds - old.seconds, "
        "last_updated = MAX(last_updated, COALESCE(new.updated_at, new.date || ' 00:00:00')) "
        "WHERE date = new.date AND app_name = new.app_name; "
        "UPDATE app_usage_order_totals SET seconds = seconds + new.seconds - old.seconds "
        "WHERE order_id = new.order_id AND app_name = new.app_name; "
        "UPDATE app_usage_order_days SET last_updated = MAX(last_updated, COALESCE(new.updated_at, new.date || ' "
        "00:00:00')) "
        "WHERE order_id = new.order_id AND date = new.date; "
        "UPDATE app_usage_client_day_totals SET seconds = seconds + new.seconds - old.seconds "
        "WHERE client_id = (SELECT klient_id FROM zlecenie WHERE id = new.order_id) AND date = new.date "
        "AND app_name = new.app_name;");
}

// Counts the usage booked on an order in its client's totals. The order's days come from app_usage_order_days and the
// applications of each day from app_usage_day_totals, so that every usage row is found through its unique index;
// an order without usage costs one look-up.
QString addOrder(const QString &row)
{
    return about(
        QStringLiteral("INSERT INTO app_usage_client_day_totals (client_id, date, app_name, seconds, usage_rows) "
                       "SELECT $.klient_id, u.date, u.app_name, u.seconds, 1 FROM app_usage_order_days d "
                       "CROSS JOIN app_usage_day_totals a ON a.date = d.date "
                       "CROSS JOIN app_usage_daily u ON u.date = a.date AND u.app_name = a.app_name "
                       "AND u.order_id = d.order_id "
                       "WHERE d.order_id = $.id AND $.klient_id IS NOT NULL "
                       "ON CONFLICT (client_id, date, app_name) DO UPDATE SET seconds = seconds + excluded.seconds, "
                       "usage_rows = usage_rows + 1;"),
        row);
}

// Takes the usage booked on an order out of its client's totals.
QString removeOrder(const QString &row)
{
    return about(
        QStringLiteral(
            "UPDATE app_usage_client_day_totals SET seconds = seconds - (SELECT u.seconds FROM app_usage_daily u "
            "WHERE u.date = app_usage_client_day_totals.date AND u.app_name = app_usage_client_day_totals.app_name "
            "AND u.order_id = $.id), usage_rows = usage_rows - 1 "
            "WHERE client_id = $.klient_id AND date IN (SELECT d.date FROM app_usage_order_days d WHERE d.order_id = "
            "$.id) "
            "AND EXISTS (SELECT 1 FROM app_usage_daily u WHERE u.date = app_usage_client_day_totals.date "
            "AND u.app_name = app_usage_client_day_totals.app_name AND u.order_id = $.id); "
            "DELETE FROM app_usage_client_day_totals WHERE client_id = $.klient_id AND usage_rows = 0 "
            "AND date IN (SELECT d.date FROM app_usage_order_days d WHERE d.order_id = $.id);"),
        row);
}

struct Trigger {
    QString name;
    QString sql;
};

QString trigger(const QString &name, const QString &event, const QString &when, const QString &body)
{
    return QStringLiteral("CREATE TRIGGER ") + name + QLatin1Char(' ') + event +
           (when.isEmpty() ? QString() : QStringLiteral(" WHEN ") + when) + QStringLiteral(" BEGIN ") + body +
           QStringLiteral(" END");
}

const QList<Trigger> &triggers()
{
    static const QList<Trigger> all = [] {
        const QString usageInsert = QStringLiteral("app_usage_totals_insert");
        const QString usageDelete = QStringLiteral("app_usage_totals_delete");
        const QString usageGrow = QStringLiteral("app_usage_totals_grow");
        const QString usageMove = QStringLiteral("app_usage_totals_move");
        const QString orderInsert = QStringLiteral("app_usage_totals_order_insert");
        const QString orderDelete = QStringLiteral("app_usage_totals_order_delete");
        const QString orderMove = QStringLiteral("app_usage_totals_order_move");
        const QString newRow = QStringLiteral("new");
        const QString oldRow = QStringLiteral("old");
        return QList<Trigger>{
            {usageInsert,
             trigger(usageInsert, QStringLiteral("AFTER INSERT ON app_usage_daily"), QString(), addUsage(newRow))},
            {usageDelete,
             trigger(usageDelete, QStringLiteral("AFTER DELETE ON app_usage_daily"), QString(), removeUsage(oldRow))},
            {usageGrow,
             trigger(usageGrow, QStringLiteral("AFTER UPDATE ON app_usage_daily"), kSameRowNotEarlier, growUsage())},
            {usageMove, trigger(usageMove, QStringLiteral("AFTER UPDATE ON app_usage_daily"),
                                QStringLiteral("NOT (") + kSameRowNotEarlier + QLatin1Char(')'),
                                removeUsage(oldRow) + QLatin1Char(' ') + addUsage(newRow))},
            {orderInsert,
             trigger(orderInsert, QStringLiteral("AFTER INSERT ON zlecenie"), QString(), addOrder(newRow))},
            {orderDelete,
             trigger(orderDelete, QStringLiteral("AFTER DELETE ON zlecenie"), QString(), removeOrder(oldRow))},
            {orderMove, trigger(orderMove, QStringLiteral("AFTER UPDATE OF id, klient_id ON zlecenie"),
                                QStringLiteral("old.id IS NOT new.id OR old.klient_id IS NOT new.klient_id"),
                                removeOrder(oldRow) + QLatin1Char(' ') + addOrder(newRow))},
        };
    }();
    return all;
}

// Fills the empty totals from the usage rows: each table in one grouped pass.
const QStringList &fillTables()
{
    static const QStringList statements{
        QStringLiteral("INSERT INTO app_usage_day_totals (date, app_name, seconds, last_updated, usage_rows) "
                       "SELECT date, app_name, SUM(seconds), MAX(COALESCE(updated_at, date || ' 00:00:00')), COUNT(*) "
                       "FROM app_usage_daily GROUP BY date, app_name"),
        QStringLiteral("INSERT INTO app_usage_order_totals (order_id, app_name, seconds, usage_rows) "
                       "SELECT order_id, app_name, SUM(seconds), COUNT(*) FROM app_usage_daily "
                       "GROUP BY order_id, app_name"),
        QStringLiteral("INSERT INTO app_usage_order_days (order_id, date, last_updated, usage_rows) "
                       "SELECT order_id, date, MAX(COALESCE(updated_at, date || ' 00:00:00')), COUNT(*) "
                       "FROM app_usage_daily GROUP BY order_id, date"),
        QStringLiteral("INSERT INTO app_usage_client_day_totals (client_id, date, app_name, seconds, usage_rows) "
                       "SELECT o.klient_id, u.date, u.app_name, SUM(u.seconds), COUNT(*) FROM app_usage_daily u "
                       "JOIN zlecenie o ON o.id = u.order_id WHERE o.klient_id IS NOT NULL "
                       "GROUP BY o.klient_id, u.date, u.app_name"),
    };
    return statements;
}

void drop(engine::SqlExecutor &db)
{
    for (const Trigger &t : triggers())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + t.name);
    for (const QString &table : AppUsageTotalsSchema::tableNames())
        db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
}

void createTablesAndTriggers(engine::SqlExecutor &db)
{
    for (const QString &sql : createTables())
        db.execute(sql);
    for (const Trigger &t : triggers())
        db.execute(t.sql);
}

// What a total of each table takes, for the count of its distinct keys and the bytes of their applications' names:
// the keys, as the fill groups them, and the cell's bytes beside a name. A cell holds its record's header (a byte per
// column and one more), the values (a day's 10 bytes of text, a latest time of at most 23, each number at most 3 bytes
// for the ids, seconds and counts of a register) and the cell's length and place on its page (3 bytes).
struct TotalsCells {
    QString distinctKeys;
    qint64 cellBytes;
};

const QList<TotalsCells> &totalsCells()
{
    static const QList<TotalsCells> cells{
        {QStringLiteral("SELECT DISTINCT date, app_name FROM app_usage_daily"), 6 + 10 + 3 + 23 + 3 + 3},
        {QStringLiteral("SELECT DISTINCT order_id, app_name FROM app_usage_daily"), 5 + 3 + 3 + 3 + 3},
        {QStringLiteral("SELECT DISTINCT order_id, date, NULL AS app_name FROM app_usage_daily"),
         5 + 3 + 10 + 23 + 3 + 3},
        {QStringLiteral("SELECT DISTINCT o.klient_id, u.date, u.app_name FROM app_usage_daily u "
                        "JOIN zlecenie o ON o.id = u.order_id WHERE o.klient_id IS NOT NULL"),
         6 + 3 + 10 + 3 + 3 + 3},
    };
    return cells;
}

// The share of a page the fill leaves used: the totals go in in the order of their keys, so their pages are
// nearly full; a tenth is left for the pages' own headers, the pages above the leaves and the last page of each.
constexpr qint64 kFilledTenths = 9;

} // namespace usage_totals
} // namespace

QStringList AppUsageTotalsSchema::tableNames()
{
    return QStringList{tables::kAppUsageDayTotals, tables::kAppUsageOrderTotals, tables::kAppUsageOrderDays,
                       tables::kAppUsageClientDayTotals};
}

QStringList AppUsageTotalsSchema::triggerNames()
{
    QStringList names;
    for (const usage_totals::Trigger &t : usage_totals::triggers())
        names.append(t.name);
    return names;
}

void AppUsageTotalsSchema::create(engine::SqlExecutor &db)
{
    usage_totals::createTablesAndTriggers(db);
}

void AppUsageTotalsSchema::rebuild(engine::SqlExecutor &db)
{
    for (const auto &step : rebuildSteps())
        step(db);
}

QList<std::function<void(engine::SqlExecutor &)>> AppUsageTotalsSchema::rebuildSteps()
{
    QList<std::function<void(engine::SqlExecutor &)>> steps;
    const QStringList &fills = usage_totals::fillTables();
    for (qsizetype i = 0; i < fills.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == fills.size() - 1;
        steps.append([fill = fills.at(i), first, last](engine::SqlExecutor &db) {
            if (first) {
                usage_totals::drop(db);
                for (const QString &sql : usage_totals::createTables())
                    db.execute(sql);
            }
            db.execute(fill);
            // The triggers come after the fill: the rows already counted are not counted again.
            if (last) {
                for (const usage_totals::Trigger &t : usage_totals::triggers())
                    db.execute(t.sql);
            }
        });
    }
    return steps;
}

bool AppUsageTotalsSchema::isComplete(engine::SqlExecutor &db)
{
    QList<SchemaObjects::Object> objects;
    for (const QString &name : tableNames())
        objects.append({QStringLiteral("table"), name});
    for (const QString &name : triggerNames())
        objects.append({QStringLiteral("trigger"), name});
    return SchemaObjects::allPresent(db, objects);
}

qint64 AppUsageTotalsSchema::bytesToBuild(engine::SqlExecutor &db)
{
    if (!db.tableExists(tables::kAppUsageDaily))
        return 0;
    qint64 bytes = 0;
    for (const usage_totals::TotalsCells &table : usage_totals::totalsCells()) {
        const engine::Rows keys =
            db.rawQuery(QStringLiteral("SELECT COUNT(*), TOTAL(LENGTH(CAST(app_name AS BLOB))) FROM (") +
                        table.distinctKeys + QLatin1Char(')'));
        bytes += keys.first().at(0).toLongLong() * table.cellBytes + qint64(keys.first().at(1).toDouble());
    }
    return bytes * 10 / usage_totals::kFilledTenths;
}

void AppUsageTotalsSchema::ensure(engine::SqlExecutor &db)
{
    if (!isComplete(db))
        SchemaObjects::inTransaction(db, [&db] { rebuild(db); });
}

} // namespace quorvel::app
