#include "app/data/db/not_included_totals_schema.h"

#include "app/data/db/schema_objects.h"
#include "app/data/db/table_names.h"
#include "engine/db/sql_executor.h"

#include <QList>

namespace quorvel::app {

namespace {
namespace not_included {

const QString kCreateTable =
    QStringLiteral("CREATE TABLE %1 (client_id INTEGER NOT NULL PRIMARY KEY, orders INTEGER NOT NULL) WITHOUT ROWID")
        .arg(tables::kNotIncludedTotals);

// Whether the order row ("new" or "old") is counted: not deleted, not in a statement, of some client.
QString countedRow(const QString &row)
{
    return QStringLiteral("(%1.is_deleted = 0 AND COALESCE(%1.included_in_statement, 0) = 0 AND %1.klient_id IS NOT "
                          "NULL)")
        .arg(row);
}

// Adds the row to its client's count, when it is counted.
QString addRow(const QString &row)
{
    return QStringLiteral("INSERT OR IGNORE INTO %1 (client_id, orders) SELECT %2.klient_id, 0 WHERE %3; "
                          "UPDATE %1 SET orders = orders + 1 WHERE client_id = %2.klient_id AND %3;")
        .arg(tables::kNotIncludedTotals, row, countedRow(row));
}

// Takes the row away from its client's count, when it was counted; the client's row goes at zero.
QString takeRowAway(const QString &row)
{
    return QStringLiteral("UPDATE %1 SET orders = orders - 1 WHERE client_id = %2.klient_id AND %3; "
                          "DELETE FROM %1 WHERE client_id = %2.klient_id AND orders <= 0;")
        .arg(tables::kNotIncludedTotals, row, countedRow(row));
}

struct Trigger {
    QString name;
    QString sql;
};

const QList<Trigger> &triggers()
{
    static const QList<Trigger> all = [] {
        const QString insert = QStringLiteral("zlecenie_not_included_insert");
        const QString remove = QStringLiteral("zlecenie_not_included_delete");
        const QString update = QStringLiteral("zlecenie_not_included_update");
        const QString newRow = QStringLiteral("new");
        const QString oldRow = QStringLiteral("old");
        return QList<Trigger>{
            {insert, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
                         .arg(insert, tables::kOrder, addRow(newRow))},
            {remove, QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
                         .arg(remove, tables::kOrder, takeRowAway(oldRow))},
            {update, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF klient_id, is_deleted, included_in_statement ON "
                                    "%2 WHEN old.klient_id IS NOT new.klient_id OR old.is_deleted IS NOT new.is_deleted "
                                    "OR old.included_in_statement IS NOT new.included_in_statement BEGIN %3 %4 END")
                         .arg(update, tables::kOrder, takeRowAway(oldRow), addRow(newRow))},
        };
    }();
    return all;
}

// Fills the empty totals from the orders in one grouped pass over the index of the orders by whether they are in a
// statement.
QString fillTable()
{
    return QStringLiteral("INSERT INTO %1 (client_id, orders) SELECT klient_id, COUNT(*) FROM %2 WHERE %3 = 0 AND "
                          "is_deleted = 0 AND klient_id IS NOT NULL GROUP BY klient_id")
        .arg(tables::kNotIncludedTotals, tables::kOrder, tables::kInStatementExpression);
}

void drop(engine::SqlExecutor &db)
{
    for (const Trigger &t : triggers())
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS ") + t.name);
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + tables::kNotIncludedTotals);
}

} // namespace not_included
} // namespace

QStringList NotIncludedTotalsSchema::triggerNames()
{
    QStringList names;
    for (const not_included::Trigger &t : not_included::triggers())
        names.append(t.name);
    return names;
}

void NotIncludedTotalsSchema::create(engine::SqlExecutor &db)
{
    db.execute(not_included::kCreateTable);
    for (const not_included::Trigger &t : not_included::triggers())
        db.execute(t.sql);
}

void NotIncludedTotalsSchema::rebuild(engine::SqlExecutor &db)
{
    not_included::drop(db);
    db.execute(not_included::kCreateTable);
    db.execute(not_included::fillTable());
    for (const not_included::Trigger &t : not_included::triggers())
        db.execute(t.sql);
}

bool NotIncludedTotalsSchema::isComplete(engine::SqlExecutor &db)
{
    QList<SchemaObjects::Object> objects{{QStringLiteral("table"), tables::kNotIncludedTotals}};
    for (const QString &name : triggerNames())
        objects.append({QStringLiteral("trigger"), name});
    return SchemaObjects::allPresent(db, objects);
}

void NotIncludedTotalsSchema::ensure(engine::SqlExecutor &db)
{
    if (!isComplete(db))
        SchemaObjects::inTransaction(db, [&db] { rebuild(db); });
}

} // namespace quorvel::app
